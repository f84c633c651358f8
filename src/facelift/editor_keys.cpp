/*
 * Builds the editor's fixed catalogue of keys and libraries and reads a key member's current
 * number out of a parameter record. Each member carries a ParamSource, a field name with up to two
 * list positions, which ValueIn follows through the record. Libraries point at keys by index, and
 * both tables take their group starts from defined_kolv(), so the indices on the two sides agree
 * only while the names listed here fit those starts.
 */
#include "facelift/editor_keys.h"

#include <array>
#include <initializer_list>

#include "facelift/defined_kolv.h"
#include "value/table.h"

namespace glimmora::facelift::editor {
namespace {

// Shared by all point groups: X and Y take the offset limits and R the radius limits, even for a
// member that reads as 0.
constexpr double kOffsetLow = -0.1, kOffsetHigh = 0.2, kRadiusLow = 0, kRadiusHigh = 2;

KeyMember Member(const std::string& key, std::string attribute, double low, double high, ParamSource source) {
  // Braces evaluate their parts from left to right, so the full name (Nose_0 and X give Nose_0_X)
  // is built before attribute is moved from. Swapping the two members would build it from a
  // moved-from string.
  return KeyMember{key + "_" + attribute, std::move(attribute), low, high, source};
}

// A key of X, Y, R members.
struct PointGroup {
  // Views an array that lives only as long as the temporary group, so a PointGroup is passed
  // straight to AddPointGroup and not kept.
  std::initializer_list<std::string_view> names;
  int start;
  std::string_view offsets;  // the record's list of (x, y) offsets per key
  std::string_view radii;    // its list of radii per key; empty: the second number of `offsets`
  bool xFixed = false;       // X reads as 0
  bool yFixed = false;       // Y reads as 0
};

// Appends one key per name, numbered upwards from the group's start. The order of the names
// matters twice: it sets each key's index and also the entry of the record's lists that the key
// reads.
void AddPointGroup(std::vector<EditorKey>& keys, const PointGroup& group) {
  int place = 0;
  for (std::string_view name : group.names) {
    // List positions in the record count from 1, while key indices count from the group's start:
    // Chin_10_22 is the second name, so it has index start + 1 and reads entry 2.
    const int j = place + 1;
    EditorKey key{std::string(name), group.start + place++, {}};
    ParamSource x{group.offsets, j, 1}, y{group.offsets, j, 2}, r{group.radii, j, 1};
    // With a single list, r takes over number 2 of the pair, which y was given above, and the
    // value in number 1 goes to whichever of X and Y is not fixed.
    if (group.radii.empty()) {
      // One list of (value, radius) pairs: the value is X (nose) or Y (philtrum).
      r = ParamSource{group.offsets, j, 2};
      (group.xFixed ? y : x) = ParamSource{group.offsets, j, 1};
    }
    // Clearing comes after the single-list case because a leftover source would read the wrong
    // number: the philtrum's X would repeat its Y, and the nose's Y would show the radius. An
    // empty source makes ValueIn return 0.
    if (group.xFixed) x = ParamSource{};
    if (group.yFixed) y = ParamSource{};
    key.members = {Member(key.name, "X", kOffsetLow, kOffsetHigh, x),
                   Member(key.name, "Y", kOffsetLow, kOffsetHigh, y),
                   Member(key.name, "R", kRadiusLow, kRadiusHigh, r)};
    keys.push_back(std::move(key));
  }
}

// The single member bears the key's own name, since Member() would append DistAlpha a second time.
// Its source has no list positions, so the field itself holds the number.
EditorKey DistAlphaKey(std::string name, int index, std::string_view field) {
  return EditorKey{name, index, {KeyMember{name, "DistAlpha", 0, 1, ParamSource{field}}}};
}

// A key whose members read the numbers 1, 2, ... of one list, in the order given by `places`.
struct ListMember {
  std::string_view attribute;
  double low, high;
  int place;
};
// Members keep the order given here, while place picks the number each one reads: Eye lists Inten
// first but takes it from number 3, and RR third but from number 1.
EditorKey ListKey(std::string name, int index, std::string_view field,
                  std::initializer_list<ListMember> members) {
  EditorKey key{name, index, {}};
  for (const ListMember& m : members)
    key.members.push_back(Member(name, std::string(m.attribute), m.low, m.high, ParamSource{field, m.place}));
  return key;
}

// Adds the keys in index order without gaps, from -3 for Roundeye to 45 for EyeAngDis. The four
// list keys at the front have literal indices up to 0; the rest follow the starts in defined_kolv.
std::vector<EditorKey> MakeKeys() {
  const LandmarkTables& t = defined_kolv();
  std::vector<EditorKey> keys;
  keys.push_back(ListKey("Roundeye", -3, "roundeyeParams", {{"R", 0, 3, 1}, {"S", 0, 1, 2}}));
  keys.push_back(ListKey("Lip", -2, "lipparams",
                         {{"X", -0.1, 1.5, 1},
                          {"YUP", -0.1, 1.5, 2},
                          {"YDOWN", -0.1, 1.5, 3},
                          {"RUP", 0, 2, 4},
                          {"RDOWN", 0, 2, 5}}));
  keys.push_back(ListKey("Eye", -1, "eyeparams",
                         {{"Inten", -1, 1, 3}, {"YScale", 0, 3, 4}, {"RR", 0, 2, 1}, {"rr", 0, 2, 2}}));
  keys.push_back(ListKey("Mouth", 0, "mouthparams",
                         {{"Inten", -1, 1, 3}, {"YScale", 0, 3, 4}, {"RR", 0, 2, 1}, {"rr", 0, 2, 2}}));
  // These sixteen names fill indices 1 to 16, and the nose starts at 17. Adding or removing a name
  // in a group means shifting the starts of the groups after it, or indices would collide or leave
  // a gap.
  AddPointGroup(keys, {{"Face_0_32", "Face_1_31", "Face_2_30", "Face_3_29", "Face_5_27", "Face_7_25",
                        "Face_10_22", "Face_12_20", "Face_14_18", "Face_84_90", "Face_87_93", "Face_82_83",
                        "Face_49_49", "Face_16_16", "Face_add_1", "Face_add_2"},
                       t.face_start(),
                       "FaceParam",
                       "FaceParamRadius"});
  AddPointGroup(keys, {{"Nose_0", "Nose_1"}, t.nose_start(), "noseparams", "", false, true});
  AddPointGroup(keys, {{"Chin_7_25", "Chin_10_22", "Chin_12_20", "Chin_14_18", "Chin_16_16"},
                       t.chin_start(),
                       "ChinParam",
                       "ChinParamRadius"});
  AddPointGroup(keys, {{"HairLine_0", "HairLine_1", "HairLine_2", "HairLine_3", "HairLine_4"},
                       t.HairLine_start(),
                       "hairline_param",
                       "hairline_param_radius"});
  AddPointGroup(keys, {{"Philtrum_0", "Philtrum_1"}, t.Philtrum_start(), "philtrumparams", "", true, false});
  AddPointGroup(keys, {{"Noselength_80_81", "Noselength_82_83", "Noselength_48_50", "Noselength_49",
                        "Noselength_46", "Noselength_45"},
                       t.Noselength_start(),
                       "noselengthParam",
                       "noselengthParamRadius"});
  AddPointGroup(
      keys, {{"InnerCanthus_78_79"}, t.InnerCanthus_start(), "innercanthusParam", "innercanthusParamRadius"});
  // Follows the group's single point key: 37 is the point, 38 this one, and the eyebrows start at
  // 39.
  keys.push_back(DistAlphaKey("InnerCanthus_DistAlpha", t.InnerCanthus_start() + 1, "innercanthusDistAlpha"));
  AddPointGroup(
      keys, {{"Eyebrow_34_41", "Eyebrow_35_40"}, t.Eyebrow_start(), "EyebrowParam", "EyebrowParamRadius"});
  AddPointGroup(keys, {{"OuterCanthus_52_61", "OuterCanthus_57_62", "OuterCanthus_extra"},
                       t.OuterCanthus_start(),
                       "outercanthusParam",
                       "outercanthusParamRadius"});
  // The offset 3 skips the three point keys above: they hold 41 to 43, this key 44, and EyeAngDis
  // begins at 45.
  keys.push_back(DistAlphaKey("OuterCanthus_DistAlpha", t.OuterCanthus_start() + 3, "outercanthusDistAlpha"));
  keys.push_back(ListKey("EyeAngDis", t.EyeAngDis_start(), "eyeadparams",
                         {{"Ext1", 0, 1, 1}, {"Ext2", 0, 1, 2}, {"Dis", -1, 1, 3}, {"Ang", -20, 20, 4}}));
  return keys;
}

}  // namespace

// Built on the first call and kept for the life of the process, so the returned reference stays
// valid.
const std::vector<EditorKey>& EditorKeys() {
  static const std::vector<EditorKey> keys = MakeKeys();
  return keys;
}

const std::vector<Library>& Libraries() {
  static const std::vector<Library> libraries = [] {
    const LandmarkTables& t = defined_kolv();
    // The last number is the index of the library's first key and must match MakeKeys. The last
    // two libraries share one key, EyeAngDis, which holds both the angle and the distance.
    return std::vector<Library>{{"roundeye", 0, 1, -3},
                                {"lipscale", 0, 1, -2},
                                {"eyescale", 0, 1, -1},
                                {"mouthscale", 0, 1, 0},
                                {"faceshin", 0, 1, t.face_start()},
                                {"noseshin", 0, 1, t.nose_start()},
                                {"chinscale", -1, 1, t.chin_start()},
                                {"hairline", 0, 1, t.HairLine_start()},
                                {"philtrumscale", -1, 1, t.Philtrum_start()},
                                {"noselength", -1, 1, t.Noselength_start()},
                                {"innercanthus", 0, 1, t.InnerCanthus_start()},
                                {"eyebrow", -1, 1, t.Eyebrow_start()},
                                {"outercanthus", 0, 1, t.OuterCanthus_start()},
                                {"eyeangle", -1, 1, t.EyeAngDis_start()},
                                {"eyedistance", -1, 1, t.EyeAngDis_start()}};
  }();
  return libraries;
}

// Follows the source one step at a time: {FaceParam, 3, 2} takes the field FaceParam, its entry 3,
// then number 2 of that, which is the Y of Face_2_30.
double ValueIn(const value::Value& params, const ParamSource& source) {
  if (source.field.empty()) return 0.0;
  const value::Table* record = params.tablePointer();
  value::Value at = record ? record->rawget(source.field) : value::Value();
  for (const int index : {source.first, source.second}) {
    // Positions count from 1, so 0 means no further step and the value reached so far is the
    // result.
    if (index == 0) break;
    const value::Table* list = at.tablePointer();
    // A step into something that is not a list leaves an empty value, and the remaining steps keep
    // it empty.
    at = list ? list->rawget(static_cast<std::int64_t>(index)) : value::Value();
  }
  // A missing number reads as 0, so callers cannot tell it from a stored 0.
  return at.asNumber().value_or(0.0);
}

}  // namespace glimmora::facelift::editor
