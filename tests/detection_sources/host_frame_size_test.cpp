// The frame size a host hands with its camera texture: a {width, height} list, else nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "detection_sources/host_frame_size.h"
#include "value/table.h"

namespace glimmora::detection_sources {
namespace {

// Keys start at 1, as in a script's list: 720 and 1280 go under keys 1 and 2. No items give an
// empty table, which is a different case from nil.
value::Value List(const std::vector<value::Value>& items) {
  value::TablePtr list = value::Table::Make();
  std::int64_t index = 1;
  for (const value::Value& item : items) list->rawset(index++, item);
  return value::Value(list);
}

TEST(HostFrameSize, ReadsTheFirstTwoNumbersOfAListAndNothingElse) {
  struct Case {
    std::string what;
    value::Value size;
    std::optional<detection::FrameSize> expected;
  };
  // Entries after the second are ignored, so 4, 3, 9 gives 4 x 3, and fractions are kept
  // unrounded. The text "1280" is not converted although it reads as a number, and one missing or
  // unusable entry drops the whole size, not just that side.
  const std::vector<Case> cases{
      {"a list", List({value::Num(720), value::Num(1280)}), detection::FrameSize(720, 1280)},
      {"a longer list", List({value::Num(4), value::Num(3), value::Num(9)}), detection::FrameSize(4, 3)},
      {"fractions", List({value::Num(0.5), value::Num(2.25)}), detection::FrameSize(0.5f, 2.25f)},
      {"one number", List({value::Num(720)}), std::nullopt},
      {"a text for the height", List({value::Num(720), value::Value("1280")}), std::nullopt},
      {"an empty list", List({}), std::nullopt},
      {"a number", value::Num(720), std::nullopt},
      {"nil", value::Value(), std::nullopt},
  };
  for (const Case& each : cases) EXPECT_EQ(HostFrameSize(each.size), each.expected) << each.what;
}

}  // namespace
}  // namespace glimmora::detection_sources
