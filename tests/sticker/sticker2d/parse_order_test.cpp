// How the 2D managers make and parse their stickers: version 1 lists every part past a failure,
// version "3.0" stops at it.
#include "sticker/sticker2d/parse_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/corelib/log.h"

namespace glimmora::sticker::sticker2d {
namespace {

// Runs the two making loops with a fake sticker, a factory and a parser that fails for one named
// part, then looks at what the output list holds. Both loops return false after a failure, but
// they differ in which stickers they leave in the list.
struct FakeSticker {
  std::string name;
  // Set on each parse attempt, even a failing one, so it tells whether the parser was reached and
  // not whether it succeeded.
  bool parsed = false;
};

std::vector<SelectedPart> ThreeParts() {
  return {{"a", {}}, {"b", {}}, {"c", {}}};
}

auto Make() {
  return [](const SelectedPart& part) { return FakeSticker{part.name}; };
}
// Every part parses but "b".
auto ParseAllBut(std::string failing) {
  // The name is captured by value because the lambda outlives the parameter it comes from.
  return [failing](FakeSticker& sticker, const SelectedPart& part) {
    sticker.parsed = true;
    return part.name != failing;
  };
}

TEST(StickerParseOrder, VersionOneListsEveryPartButParsesNothingAfterAFailure) {
  std::vector<MadeSticker<FakeSticker>> made;
  EXPECT_FALSE(MakeVersion1Stickers<FakeSticker>(ThreeParts(), Make(), ParseAllBut("b"), made));
  ASSERT_EQ(made.size(), 3u);
  EXPECT_TRUE(made[0].sticker.parsed);
  // True for b although its parse failed, while c is listed with its parser never called.
  EXPECT_TRUE(made[1].sticker.parsed);
  EXPECT_FALSE(made[2].sticker.parsed);
  EXPECT_EQ(made[2].name, "c");
}

TEST(StickerParseOrder, VersionThreeStopsAtAFailureAndNamesThePart) {
  corelib::LogCapture log;
  std::vector<MadeSticker<FakeSticker>> made;
  EXPECT_FALSE(MakeVersion3Stickers<FakeSticker>(ThreeParts(), Make(), ParseAllBut("b"), made));
  // The failed b is not in the list, so only the stickers before it remain.
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].name, "a");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "2d sticker parse failed: b"));
}

TEST(StickerParseOrder, NoPartsParseTrue) {
  std::vector<MadeSticker<FakeSticker>> made;
  EXPECT_TRUE(MakeVersion1Stickers<FakeSticker>({}, Make(), ParseAllBut(""), made));
  EXPECT_TRUE(MakeVersion3Stickers<FakeSticker>({}, Make(), ParseAllBut(""), made));
  EXPECT_TRUE(made.empty());
}

}  // namespace
}  // namespace glimmora::sticker::sticker2d
