// Which parts the 2D managers load: the enable rules of each version and the "3.0" sticker groups.
#include "sticker/sticker2d/part_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/json/orvel_json.h"

namespace glimmora::sticker::sticker2d {
namespace {

// Runs SelectParts on JSON text and keeps only the names, so each test compares which parts are
// chosen and in which order. The version flag sets how strict the enable key is and whether
// sticker groups count, and the group is the person's index or empty for no limit.
std::vector<std::string> Selected(std::string_view parts, bool version3, std::optional<std::int64_t> group) {
  std::vector<std::string> names;
  for (const SelectedPart& part :
       SelectParts(core::LoadJsonString(value::Value(std::string(parts))), version3, group))
    names.push_back(part.name);
  return names;
}

// Covers a missing key, both booleans and the number 0, which is not the boolean false.
constexpr std::string_view kEnables = R"({"plain": {}, "on": {"enable": true}, "off": {"enable": false},
  "zero": {"enable": 0}})";

TEST(StickerPartSelection, VersionOneLoadsEveryPartNotSwitchedOffInFileOrder) {
  EXPECT_EQ(Selected(kEnables, false, 0), (std::vector<std::string>{"plain", "on", "zero"}));
}

TEST(StickerPartSelection, VersionThreeLoadsOnlyPartsSwitchedOn) {
  // Only a true enable counts here, so the missing key and the number 0 both drop out, though
  // version 1 loads them.
  EXPECT_EQ(Selected(kEnables, true, 0), (std::vector<std::string>{"on"}));
}

TEST(StickerPartSelection, AStickerGroupLimitsAPartToItsPerson) {
  constexpr std::string_view parts = R"({"second": {"enable": true, "stickerGroup": {"index": 1}},
    "all": {"enable": true}})";
  EXPECT_EQ(Selected(parts, true, 0), (std::vector<std::string>{"all"}));
  EXPECT_EQ(Selected(parts, true, 1), (std::vector<std::string>{"second", "all"}));
  // No part belongs to group 2, yet the part without a group still loads.
  EXPECT_EQ(Selected(parts, true, 2), (std::vector<std::string>{"all"}));
  EXPECT_EQ(Selected(parts, true, std::nullopt),
            (std::vector<std::string>{"second", "all"}));  // shared container
  EXPECT_EQ(Selected(parts, false, 0),
            (std::vector<std::string>{"second", "all"}));  // version 1 has no groups
}

TEST(StickerPartSelection, NoPartsSelectsNothing) {
  EXPECT_TRUE(Selected("{}", false, 0).empty());
  // A list or a null value in place of the record selects nothing and raises no failure.
  EXPECT_TRUE(Selected("[]", true, 0).empty());
  EXPECT_TRUE(SelectParts(value::Value(), false, 0).empty());
}

}  // namespace
}  // namespace glimmora::sticker::sticker2d
