// The four-type edition's landmark tables: every id within its numbering, every coefficient list as
// long as its map, and the keys the drivers and modules read.
#include <gtest/gtest.h>

#include "facelift/defined_dovra.h"

namespace glimmora::facelift {
namespace {

// Checks the constant tables behind defined_dovra without a device or a picture. The first test
// walks the id lists and tries each id against IndexIn, which maps an id to its place in a
// landmark list of a given length. The second compares the lengths of lists that are read side by
// side, and the third pins single values and the arithmetic that ties group starts to group sizes.
const LandmarkTables& T() {
  return defined_dovra();
}

// For plain landmarks the id is the list index itself, so 105 is the last one accepted. The table
// name goes into the message because one helper serves many lists.
void ExpectLandmark(LandmarkId id, const char* table) {
  EXPECT_GE(id.value, 0) << table;
  EXPECT_LT(id.value, 106) << table;
  EXPECT_EQ(IndexIn(106, id), static_cast<std::size_t>(id.value)) << table << ": a 106-point list holds it";
}

TEST(DefinedDovra, NamesOnlyLandmarksBelow106ButTheExtraAndForeheadFollowers) {
  for (const IdPair& pair : T().NoseIndices())
    ExpectLandmark(pair.first, "NoseIndices"), ExpectLandmark(pair.second, "NoseIndices");
  for (LandmarkId id : T().MouthIndices()) ExpectLandmark(id, "MouthIndices");
  for (auto rows : {T().FaceKey(), T().FaceDir(), T().FaceKeyScript(), T().FaceDirScript()})
    for (const IdPair& pair : rows)
      ExpectLandmark(pair.first, "face rows"), ExpectLandmark(pair.second, "face rows");
  for (auto map : {T().FaceWarpMap(), T().NoseWarpMap()})
    for (const auto& entry : map)
      ExpectLandmark(entry.follower, "follower"), ExpectLandmark(entry.source, "source");
  // Extra followers count from 0 in a numbering of their own and sit behind the 106 landmarks: 0
  // is found at index 106 and 133 at 239, the last place of a 240-point list. A 106-point list has
  // no room for them, so IndexIn must come back empty.
  for (const auto& entry : T().AdvFaceWarpMap()) {
    EXPECT_GE(entry.follower.value, 0);
    EXPECT_LT(entry.follower.value, 134);
    EXPECT_LE(entry.source.value, 32) << "a contour id";
    EXPECT_FALSE(IndexIn(106, entry.follower)) << "no extra point in a 106-point list";
    EXPECT_EQ(IndexIn(240, entry.follower), 106u + static_cast<std::size_t>(entry.follower.value));
  }
  // Forehead followers also have their own numbering, 0 to 22, so a small value here is not a face
  // landmark and must not resolve in a 106-point list.
  for (const auto& entry : T().FaceForeheadWarp()) {
    EXPECT_GE(entry.follower.value, 0);
    EXPECT_LT(entry.follower.value, 23);
    EXPECT_LE(entry.source.value, 32) << "a contour id";
    EXPECT_FALSE(IndexIn(106, entry.follower));
  }
  for (const auto& entry : T().FaceWarpMap()) EXPECT_LE(entry.source.value, 32) << "a contour id";
  ExpectLandmark(T().MouthUpOuterMid(), "MouthUpOuterMid");
  ExpectLandmark(T().MouthUpInnerMid(), "MouthUpInnerMid");
}

// Both lengths are compared with a fixed number instead of with each other, so shortening or
// extending both lists together is noticed too.
TEST(DefinedDovra, KeepsOneCoefficientPerFollowerAndOneEntryPerRow) {
  struct Case {
    const char* name;
    std::size_t map, coef, expected;
  } cases[] = {
      {"FaceWarpMap", T().FaceWarpMap().size(), T().FaceWarpCoef().size(), 15},
      {"AdvFaceWarpMap", T().AdvFaceWarpMap().size(), T().AdvFaceWarpCoef().size(), 52},
      {"FaceForeheadWarp", T().FaceForeheadWarp().size(), T().FaceForeheadCoef().size(), 14},
      {"NoseWarpMap", T().NoseWarpMap().size(), T().NoseWarpCoef().size(), 6},
      {"FaceKey / FaceDir", T().FaceKey().size(), T().FaceDir().size(), 14},
      {"FaceKey / FaceKeyMask", T().FaceKey().size(), T().FaceKeyMask().size(), 14},
      {"FaceKeyScript / FaceDirScript", T().FaceKeyScript().size(), T().FaceDirScript().size(), 10},
      {"FaceParamScript / FaceScaleScript", T().FaceParamScript().size(), T().FaceScaleScript().size(), 10},
      {"FaceKeyScript / FaceParamRadiusScript", T().FaceKeyScript().size(),
       T().FaceParamRadiusScript().size(), 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.map, c.expected) << c.name;
    EXPECT_EQ(c.coef, c.expected) << c.name;
  }
}

TEST(DefinedDovra, GivesTheTypesTheKeyStartsAndTheScalars) {
  EXPECT_EQ(T().Name(), "defined_dovra");
  ASSERT_NE(T().FindType("mouthscale"), nullptr);
  EXPECT_EQ(T().FindType("eyescale")->value, 1);
  EXPECT_EQ(T().FindType("faceshin")->high, 140);
  EXPECT_EQ(T().FindType("noseshin")->value, 3);
  EXPECT_EQ(T().FindType("mouthscale")->low, -50);
  // A name that isn't in the table answers null instead of a default type.
  EXPECT_EQ(T().FindType("chinscale"), nullptr);
  // Listed in the order of expected, which holds the first key of each group; the two arrays are
  // matched by position.
  const int starts[] = {T().face_start(),         T().nose_start(),     T().chin_start(),
                        T().HairLine_start(),     T().Philtrum_start(), T().Noselength_start(),
                        T().InnerCanthus_start(), T().Eyebrow_start(),  T().OuterCanthus_start(),
                        T().EyeAngDis_start()};
  const int expected[] = {1, 17, 19, 24, 29, 31, 37, 39, 41, 45};
  for (std::size_t i = 0; i < std::size(starts); ++i) EXPECT_EQ(starts[i], expected[i]) << "start " << i;
  EXPECT_EQ(T().FaceSingleNum(), 2);
  EXPECT_EQ(T().NumFaceAddition(), 2);
  EXPECT_EQ(T().DeltaFaceAddition(), 3);
  // The face group holds the FaceKey entries and the additions: keys 1 to 16, the nose group next.
  EXPECT_EQ(static_cast<int>(T().FaceKey().size()) + T().NumFaceAddition(),
            T().nose_start() - T().face_start());
  // The nose group has one key per index pair: 19 - 17 = 2.
  EXPECT_EQ(static_cast<int>(T().NoseIndices().size()), T().chin_start() - T().nose_start());
  // The single entries carry one point on both sides.
  const auto key = T().FaceKey();
  // The single entries are the last FaceSingleNum rows: with 14 rows and 2 singles, indices 12 and
  // 13. A new paired row therefore has to go in before them.
  for (std::size_t i = key.size() - static_cast<std::size_t>(T().FaceSingleNum()); i < key.size(); ++i)
    EXPECT_EQ(key[i].first, key[i].second) << "entry " << i;
  EXPECT_EQ(T().FaceKeyScript().back().first, LandmarkId(16));
  EXPECT_EQ(T().MouthIndices()[0], LandmarkId(87));
  EXPECT_EQ(T().MouthIndices()[3], LandmarkId(90));
  EXPECT_FLOAT_EQ(T().FaceParamScript()[6].y, 0.015f);
  EXPECT_FLOAT_EQ(T().NoseWarpCoef()[1], 0.4f);
}

}  // namespace
}  // namespace glimmora::facelift
