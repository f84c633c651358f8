// The fifteen-type edition's landmark tables: the type numbers and key starts, every id within its
// numbering, every factor list as long as its map, every follower's source a point its module moves,
// and the forms the modules rely on (single-point rows, the philtrum's middle point, the lip lists,
// the triangles over the modules' point lists).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "facelift/defined_dovra.h"
#include "facelift/defined_kolv.h"

namespace glimmora::facelift {
namespace {

// Short access to the tables under test. It returns a reference, so the spans taken from it in the
// tests do not point into a temporary.
const LandmarkTables& T() {
  return defined_kolv();
}

// Checks that an id lies in the 106-point numbering, 0 to 105. The table's name is printed on
// failure, since many tables share this check.
void ExpectLandmark(LandmarkId id, const std::string& table) {
  EXPECT_GE(id.value, 0) << table;
  EXPECT_LT(id.value, 106) << table;
}

// Flattens the rows to plain numbers, first then second, so n rows give 2n ids in table order.
// Tests can then compare a table with a literal list and get readable failures.
std::vector<int> Ids(std::span<const IdPair> rows) {
  std::vector<int> ids;
  for (const IdPair& row : rows) ids.push_back(row.first.value), ids.push_back(row.second.value);
  return ids;
}

TEST(DefinedKolv, GivesTheFifteenTypesAndTheTenStarts) {
  EXPECT_EQ(T().Name(), "defined_kolv");
  // One row is the type's key, its number and the ends of its range. Two types, "mouthscale" and
  // "eyedist", run from -50 to 50; the others start at 0.
  struct Case {
    const char* key;
    int value, low, high;
  } cases[] = {{"eyescale", 1, 0, 220},      {"faceshin", 2, 0, 140},      {"noseshin", 3, 0, 100},
               {"mouthscale", 4, -50, 50},   {"lipscale", 5, 0, 100},      {"chinscale", 6, 0, 100},
               {"philtrumscale", 7, 0, 100}, {"eyebrow", 8, 0, 100},       {"noselength", 9, 0, 100},
               {"innercanthus", 10, 0, 100}, {"outercanthus", 11, 0, 100}, {"eyeangle", 12, 0, 100},
               {"eyedist", 13, -50, 50},     {"hairline", 14, 0, 100},     {"roundeye", 15, 0, 100}};
  // Together with the lookups below this proves the set exactly: fifteen found keys and a size of
  // fifteen leave no room for another type.
  EXPECT_EQ(T().typeid_().size(), 15u);
  for (const Case& c : cases) {
    const TypeEntry* entry = T().FindType(c.key);
    ASSERT_NE(entry, nullptr) << c.key;
    EXPECT_EQ(entry->value, c.value) << c.key;
    EXPECT_EQ(entry->low, c.low) << c.key;
    EXPECT_EQ(entry->high, c.high) << c.key;
  }
  // The first editor key of each group, in rising order. Changing the rows of one group shifts
  // each start after it.
  const int starts[] = {T().face_start(),         T().nose_start(),     T().chin_start(),
                        T().HairLine_start(),     T().Philtrum_start(), T().Noselength_start(),
                        T().InnerCanthus_start(), T().Eyebrow_start(),  T().OuterCanthus_start(),
                        T().EyeAngDis_start()};
  EXPECT_EQ(std::vector<int>(std::begin(starts), std::end(starts)),
            (std::vector<int>{1, 17, 19, 24, 29, 31, 37, 39, 41, 45}));
}

// A group's size (next start minus its start) is the number of rows of its table.
TEST(DefinedKolv, SizesItsTablesByTheEditorGroups) {
  // Worked from the starts: the face group has 17 - 1 = 16 keys, so FaceKey has 14 rows and 2
  // added keys. The chin has 24 - 19 = 5, and the nose length 37 - 31 = 6. The outer canthus has
  // 45 - 41 = 4: two rows, the midpoint and the blend.
  struct Case {
    const char* group;
    int keys;
    std::size_t rows;
  } cases[] = {
      {"face", T().nose_start() - T().face_start(), T().FaceKey().size() + 2},
      {"nose", T().chin_start() - T().nose_start(), T().NoseIndices().size()},
      {"chin", T().HairLine_start() - T().chin_start(), T().ChinKey().size()},
      {"hairline", T().Philtrum_start() - T().HairLine_start(), T().HairlineIndices().size()},
      {"philtrum", T().Noselength_start() - T().Philtrum_start(), T().PhiltrumKey().size()},
      {"nose length", T().InnerCanthus_start() - T().Noselength_start(), T().NoselengthKey().size()},
      {"inner canthus (row and blend)", T().Eyebrow_start() - T().InnerCanthus_start(),
       T().InnercanthusKey().size() + 1},
      {"eyebrow", T().OuterCanthus_start() - T().Eyebrow_start(), T().EyebrowKey().size()},
      {"outer canthus (rows, midpoint, blend)", T().EyeAngDis_start() - T().OuterCanthus_start(),
       T().OutercanthusKey().size() + 2},
  };
  // The last group, from EyeAngDis_start on, is not in the list because no later start gives its
  // size.
  for (const Case& c : cases) EXPECT_EQ(static_cast<std::size_t>(c.keys), c.rows) << c.group;
}

TEST(DefinedKolv, RepeatsTheFourTypeKeysWithTheirValues) {
  // Compared with the other edition itself rather than with literals, so the shared face tables
  // must be changed in both editions together.
  const LandmarkTables& dovra = defined_dovra();
  EXPECT_EQ(Ids(T().FaceKey()), Ids(dovra.FaceKey()));
  EXPECT_EQ(Ids(T().FaceDir()), Ids(dovra.FaceDir()));
  EXPECT_TRUE(std::ranges::equal(T().FaceKeyMask(), dovra.FaceKeyMask()));
  EXPECT_EQ(Ids(T().NoseIndices()), (std::vector<int>{78, 79, 82, 83}));
  std::vector<int> mouth;
  for (LandmarkId id : T().MouthIndices()) mouth.push_back(id.value);
  EXPECT_EQ(mouth, (std::vector<int>{87, 93, 84, 90}));
  EXPECT_EQ(T().FaceSingleNum(), 2);
  EXPECT_EQ(T().NumFaceAddition(), 2);
  EXPECT_EQ(T().DeltaFaceAddition(), 3);
  EXPECT_EQ(T().MouthUpOuterMid(), LandmarkId(87));
  EXPECT_EQ(T().MouthUpInnerMid(), LandmarkId(98));
}

TEST(DefinedKolv, GivesTheFixedEyeCornersNoseLengthEntriesAndBrowFactors) {
  // Strips the id type so that the vectors compare, and print, as plain numbers.
  const auto values = [](std::span<const LandmarkId> ids) {
    std::vector<int> out;
    for (LandmarkId id : ids) out.push_back(id.value);
    return out;
  };
  EXPECT_EQ(values(T().LeftEyeCornerIndices()), (std::vector<int>{72, 73, 55, 52}));
  EXPECT_EQ(values(T().RightEyeCornerIndices()), (std::vector<int>{75, 76, 58, 61}));
  std::vector<int> nose;
  int landmarks = 0;
  for (const IdEntry& entry : T().NoselengthKey()) {
    nose.push_back(entry.first.value);
    // A missing second id is written as -1, which no landmark uses, so that pairs and single
    // points fit in one flat list.
    nose.push_back(entry.second ? entry.second->value : -1);
    landmarks += entry.second ? 2 : 1;
  }
  EXPECT_EQ(nose, (std::vector<int>{80, 81, 82, 83, 48, 50, 49, -1, 46, -1, 45, -1}));
  // Three pairs and three single points: 3 * 2 + 3 = 9.
  EXPECT_EQ(landmarks, 9);
  // Key 34 (the group's fourth) addresses the single id 49.
  const IdEntry& key34 = T().NoselengthKey()[static_cast<std::size_t>(34 - T().Noselength_start())];
  // 34 minus the group's start, 31, is index 3, the first entry without a second id.
  EXPECT_EQ(key34.first, LandmarkId(49));
  EXPECT_FALSE(key34.second);
  // Exact float comparison works because both sides come from the same literals. The second ten
  // factors repeat the first ten except at the front, where 1.2 and 1 change places.
  const std::vector<float> brow(T().AdvEyebrowWarpCoef().begin(), T().AdvEyebrowWarpCoef().end());
  EXPECT_EQ(brow, (std::vector<float>{1.2f, 1,    0.8f, 1, 1, 0.8f, 0.4f, 1, 0.8f, 0.2f,
                                      1,    1.2f, 0.8f, 1, 1, 0.8f, 0.4f, 1, 0.8f, 0.2f}));
}

// Separates three numberings: landmarks below 106, hairline points from 106 to 128, and followers
// of the Adv maps up to 133. An id outside its numbering would address a point the module does not
// have.
TEST(DefinedKolv, NamesOnlyLandmarksBelow106ButHairlineRowsAndFollowers) {
  struct Rows {
    const char* name;
    std::span<const IdPair> rows;
  } pairs[] = {{"ChinKey", T().ChinKey()},
               {"ChinDir", T().ChinDir()},
               {"HairlineDir", T().HairlineDir()},
               {"PhiltrumKey", T().PhiltrumKey()},
               {"PhiltrumDir", T().PhiltrumDir()},
               {"InnercanthusKey", T().InnercanthusKey()},
               {"OutercanthusKey", T().OutercanthusKey()},
               {"OutercanthusDir", T().OutercanthusDir()},
               {"OutercanthusEyeRef", T().OutercanthusEyeRef()},
               {"EyebrowKey", T().EyebrowKey()},
               {"EyebrowDir", T().EyebrowDir()}};
  for (const Rows& table : pairs) {
    // Checked first, because a loop over an empty table would pass without testing anything.
    EXPECT_FALSE(table.rows.empty()) << table.name;
    for (int id : Ids(table.rows)) ExpectLandmark(id, table.name);
  }
  struct Lists {
    const char* name;
    std::span<const LandmarkId> ids;
  } lists[] = {{"MouthInnerIndices", T().MouthInnerIndices()}, {"MouthUpIndices", T().MouthUpIndices()},
               {"MouthDownIndices", T().MouthDownIndices()},   {"LeftEyeKeyPoints", T().LeftEyeKeyPoints()},
               {"RightEyeKeyPoints", T().RightEyeKeyPoints()}, {"InnercanthusDir", T().InnercanthusDir()}};
  for (const Lists& list : lists) {
    EXPECT_FALSE(list.ids.empty()) << list.name;
    for (LandmarkId id : list.ids) ExpectLandmark(id, list.name);
  }
  for (const IdEntry& entry : T().NoselengthKey()) {
    ExpectLandmark(entry.first, "NoselengthKey");
    // The second id is optional here, so it is checked only where present.
    if (entry.second) ExpectLandmark(*entry.second, "NoselengthKey");
  }
  // ASSERT, because the next line reads the optional's value.
  ASSERT_TRUE(T().NoselengthDir());
  ExpectLandmark(*T().NoselengthDir(), "NoselengthDir");
  for (const ForeheadPair& row : T().HairlineIndices())
    for (int id : {row.first, row.second}) {
      // Hairline rows must not name a plain landmark: their ids begin where the 106 points end,
      // and 128 is still allowed.
      EXPECT_GE(id, 106) << "HairlineIndices";
      EXPECT_LE(id, 128) << "HairlineIndices";
    }
  for (auto map : {T().AdvPhiltrumWarpMap(), T().AdvInnercanthusWarpMap(), T().AdvOutercanthusWarpMap(),
                   T().AdvEyebrowWarpMap()})
    for (const auto& entry : map) {
      // Only the follower may lie beyond the landmarks, up to 133. Its source must be one of the
      // 106 points, as only those get a move of their own here.
      EXPECT_GE(entry.follower.value, 0);
      EXPECT_LT(entry.follower.value, 134);
      ExpectLandmark(entry.source, "source");
    }
  // These two maps stay within the landmarks on both sides, unlike the four above.
  for (auto map : {T().NoseLengthWarpMap(), T().EyebrowWarpMap()})
    for (const auto& entry : map)
      ExpectLandmark(entry.follower, "follower"), ExpectLandmark(entry.source, "source");
  // The contour takes ids 0 to 32, and the chin lenses may sit only there.
  for (const IdPair& row : T().ChinKey())
    for (int id : {row.first.value, row.second.value}) EXPECT_LE(id, 32) << "a contour id";
}

// Guards lists that are used side by side. A factor list shorter than its map would leave
// followers without a factor, and a script list shorter than its key table would leave rows
// without a value.
TEST(DefinedKolv, KeepsOneFactorPerFollowerAndOneValuePerRow) {
  // The first rows compare a factor list with its own map, so both may grow together. The rest
  // hold fixed counts, which match the group sizes checked earlier, such as 5 for the chin and 6
  // for the nose length.
  struct Case {
    const char* name;
    std::size_t size, expected;
  } cases[] = {
      {"AdvPhiltrumWarpCoef", T().AdvPhiltrumWarpCoef().size(), T().AdvPhiltrumWarpMap().size()},
      {"NoseLengthWarpCoef", T().NoseLengthWarpCoef().size(), T().NoseLengthWarpMap().size()},
      {"AdvInnercanthusWarpCoef", T().AdvInnercanthusWarpCoef().size(), T().AdvInnercanthusWarpMap().size()},
      {"AdvOutercanthusWarpCoef", T().AdvOutercanthusWarpCoef().size(), T().AdvOutercanthusWarpMap().size()},
      {"EyebrowWarpCoef", T().EyebrowWarpCoef().size(), T().EyebrowWarpMap().size()},
      {"AdvEyebrowWarpMap", T().AdvEyebrowWarpMap().size(), 20},
      {"AdvEyebrowWarpCoef", T().AdvEyebrowWarpCoef().size(), 20},
      {"ChinKey", T().ChinKey().size(), 5},
      {"ChinDir", T().ChinDir().size(), 5},
      {"ChinParamScript", T().ChinParamScript().size(), 5},
      {"ChinScaleScript", T().ChinScaleScript().size(), 5},
      {"ChinParamRadiusScript", T().ChinParamRadiusScript().size(), 5},
      {"HairlineIndices", T().HairlineIndices().size(), 5},
      {"HairlineDir", T().HairlineDir().size(), 5},
      {"ForeheadParamScript", T().ForeheadParamScript().size(), 5},
      {"ForeheadScaleScript", T().ForeheadScaleScript().size(), 5},
      {"ForeheadParamRadiusScript", T().ForeheadParamRadiusScript().size(), 5},
      {"PhiltrumKey", T().PhiltrumKey().size(), 2},
      {"PhiltrumDir", T().PhiltrumDir().size(), 2},
      {"NoseLengthParamScript", T().NoseLengthParamScript().size(), 6},
      {"NoseLengthParamRadiusScript", T().NoseLengthParamRadiusScript().size(), 6},
      {"InnercanthusKey", T().InnercanthusKey().size(), 1},
      {"InnercanthusDir", T().InnercanthusDir().size(), 1},
      {"OutercanthusKey", T().OutercanthusKey().size(), 2},
      {"OutercanthusDir", T().OutercanthusDir().size(), 2},
      {"OutercanthusEyeRef", T().OutercanthusEyeRef().size(), 2},
      {"EyebrowKey", T().EyebrowKey().size(), 2},
      {"EyebrowDir", T().EyebrowDir().size(), 2},
      {"EyebrowParamScript", T().EyebrowParamScript().size(), 2},
      {"EyebrowParamRadiusScript", T().EyebrowParamRadiusScript().size(), 2},
      {"MouthUpIndices", T().MouthUpIndices().size(), 5},
      {"MouthDownIndices", T().MouthDownIndices().size(), 5},
  };
  for (const Case& c : cases) EXPECT_EQ(c.size, c.expected) << c.name;
  // A lower bound only: the eye lists may be longer than eight points, but not shorter.
  EXPECT_GE(T().LeftEyeKeyPoints().size(), 8u);
  EXPECT_GE(T().RightEyeKeyPoints().size(), 8u);
}

// A single-point row carries its point twice; the philtrum's second row has a middle landmark.
TEST(DefinedKolv, SinglePointRowsRepeatTheirPointAndThePhiltrumHasAMiddle) {
  // The single-point row is the last one of its table, so back() reaches it. Repeating the point
  // keeps the pair form without a special row type.
  EXPECT_EQ(T().ChinKey().back().first, T().ChinKey().back().second);
  EXPECT_EQ(T().ChinKey().back().first, LandmarkId(16));
  EXPECT_EQ(T().HairlineIndices().back().first, T().HairlineIndices().back().second);
  EXPECT_EQ(T().FaceKey().back().first, T().FaceKey().back().second);
  const IdPair row2 = T().PhiltrumKey()[1];
  // The middle landmark is half the sum of the two ids, so the sum must be even; an odd one would
  // be rounded to an id that is not halfway.
  EXPECT_EQ((row2.first.value + row2.second.value) % 2, 0);
  // The editor's names: the chin rows, the brows, the inner and outer canthus.
  EXPECT_EQ(Ids(T().ChinKey()), (std::vector<int>{7, 25, 10, 22, 12, 20, 14, 18, 16, 16}));
  EXPECT_EQ(Ids(T().EyebrowKey()), (std::vector<int>{34, 41, 35, 40}));
  EXPECT_EQ(Ids(T().InnercanthusKey()), (std::vector<int>{78, 79}));
  EXPECT_EQ(Ids(T().OutercanthusKey()), (std::vector<int>{52, 61, 57, 62}));
}

// Each follower's source is a point its module computes a displacement for.
TEST(DefinedKolv, FollowsOnlyPointsTheirModuleMoves) {
  // Takes any of the map types and checks only the sources. A follower copies a share of its
  // source's move, so a source outside the set would have no move to pass on.
  const auto expectSources = [](const char* name, const auto& map, const std::set<int>& moved) {
    for (const auto& entry : map)
      EXPECT_TRUE(moved.contains(entry.source.value)) << name << " " << entry.source.value;
  };
  std::set<int> philtrum;
  for (int id : Ids(T().PhiltrumKey())) philtrum.insert(id);
  // The middle point of the second row is moved as well, although no table names it, so it counts
  // as a valid source.
  philtrum.insert((T().PhiltrumKey()[1].first.value + T().PhiltrumKey()[1].second.value) / 2);
  expectSources("AdvPhiltrumWarpMap", T().AdvPhiltrumWarpMap(), philtrum);
  std::set<int> nose;
  for (const IdEntry& entry : T().NoselengthKey()) {
    nose.insert(entry.first.value);
    // Single-point entries add one id, pairs add both.
    if (entry.second) nose.insert(entry.second->value);
  }
  expectSources("NoseLengthWarpMap", T().NoseLengthWarpMap(), nose);
  std::set<int> inner;
  // Only the first id of the row counts here: 78 may be a source, 79 may not.
  for (const IdPair& row : T().InnercanthusKey()) inner.insert(row.first.value);
  expectSources("AdvInnercanthusWarpMap", T().AdvInnercanthusWarpMap(), inner);
  std::set<int> outer;
  for (int id : Ids(T().OutercanthusKey())) outer.insert(id);
  expectSources("AdvOutercanthusWarpMap", T().AdvOutercanthusWarpMap(), outer);
  std::set<int> brows;
  // The moved brow points are 34, 41, 35 and 40. Both the plain and the Adv map are held to this
  // one set.
  for (int id : Ids(T().EyebrowKey())) brows.insert(id);
  expectSources("EyebrowWarpMap", T().EyebrowWarpMap(), brows);
  expectSources("AdvEyebrowWarpMap", T().AdvEyebrowWarpMap(), brows);
}

TEST(DefinedKolv, TrianglesIndexTheirModulesPointLists) {
  // LipScale: 2 corners + the inner contour + (moved, ring) for 5 upper and 5 lower lip points.
  const std::size_t lipPoints = 2 + T().MouthInnerIndices().size() + 20;
  struct Case {
    const char* name;
    std::span<const int> triangles;
    std::size_t points;
  } cases[] = {{"MouthTriangles", T().MouthTriangles(), lipPoints}, {"EyeTriangles", T().EyeTriangles(), 16}};
  for (const Case& c : cases) {
    // Fatal, because the set read further down would be empty and have no first or last element.
    ASSERT_FALSE(c.triangles.empty()) << c.name;
    // Three indices make a triangle; a remainder would also let the loop below read past the end.
    EXPECT_EQ(c.triangles.size() % 3, 0u) << c.name;
    std::set<int> used;
    for (std::size_t i = 0; i < c.triangles.size(); i += 3) {
      const int a = c.triangles[i], b = c.triangles[i + 1], d = c.triangles[i + 2];
      // A repeated index would give a triangle without area, which draws nothing.
      EXPECT_TRUE(a != b && b != d && a != d) << c.name << " triangle " << i / 3 << " is degenerate";
      used.insert({a, b, d});
    }
    // The set is sorted, so the three checks together prove that the indices run from 0 without a
    // hole: the first is 0, the count is the number of points, and the last is one less. For the
    // eye that means 0 to 15.
    EXPECT_EQ(*used.begin(), 0) << c.name << " counts from 0";
    EXPECT_EQ(used.size(), c.points) << c.name << " uses every point";
    EXPECT_EQ(static_cast<std::size_t>(*used.rbegin()), c.points - 1) << c.name;
  }
  // The lower lip runs the other way: its first point lies beside the upper lip's last.
  EXPECT_EQ(T().MouthUpIndices()[2], LandmarkId(87));
  // Index 2 is the middle of the five points, which stays in place whichever way the list runs.
  EXPECT_EQ(T().MouthDownIndices()[2], LandmarkId(93));
}

// Both editions share one table type, so the four-type edition answers for the missing keys with
// empty lists and an unset optional. Code working on either edition has to expect that.
TEST(DefinedKolv, TheFourTypeEditionHasNoneOfTheseKeys) {
  const LandmarkTables& dovra = defined_dovra();
  EXPECT_TRUE(dovra.ChinKey().empty());
  EXPECT_TRUE(dovra.HairlineIndices().empty());
  EXPECT_TRUE(dovra.LeftEyeCornerIndices().empty());
  EXPECT_TRUE(dovra.EyeTriangles().empty());
  EXPECT_FALSE(dovra.NoselengthDir());
}

}  // namespace
}  // namespace glimmora::facelift
