/*
 * Checks pixel streams on tiny inputs: whether the byte count fits size and format, how pixels
 * widen to four bytes, and when a constant stream is refused.
 */
#include "platform/tamrixcore/pixel_stream.h"

#include <gtest/gtest.h>

namespace glimmora::tamrixcore {
namespace {

TEST(PixelStreamTest, AStreamIsWellFormedWhenItsPixelsFillItsSize) {
  struct Case {
    const char* name;
    maths::vector2 size;
    PixelFormat format;
    size_t bytes;
    bool wellFormed;
  };
  // The empty and fractional sizes are refused even though their byte counts match the product: 0
  // * 3 = 0 and 1.5 * 2 = 3.
  const Case cases[] = {
      {"rgba", {2, 3}, PF_R8G8B8A8, 24, true},
      {"rgb", {2, 3}, PF_R8G8B8, 18, true},
      {"l8", {2, 3}, PF_L8, 6, true},
      {"short", {2, 3}, PF_L8, 5, false},
      {"empty size", {0, 3}, PF_L8, 0, false},
      {"fractional", {1.5f, 2}, PF_L8, 3, false},
      {"no byte size", {1, 1}, PF_DEPTH24_STENCIL8, 4, false},
  };
  for (const Case& c : cases) {
    PixelStream stream{c.size, c.format, std::vector<std::uint8_t>(c.bytes, 1)};
    EXPECT_EQ(IsWellFormed(stream), c.wellFormed) << c.name;
  }
}

TEST(PixelStreamTest, RGBA8SpreadsOneChannelAndMakesRGBOpaque) {
  // The single channel fills alpha too, so 7 gives alpha 7, not 255.
  PixelStream mask{{2, 1}, PF_L8, {7, 200}};
  EXPECT_EQ(ToRGBA8(mask), (std::vector<std::uint8_t>{7, 7, 7, 7, 200, 200, 200, 200}));
  PixelStream rgb{{1, 1}, PF_R8G8B8, {1, 2, 3}};
  EXPECT_EQ(ToRGBA8(rgb), (std::vector<std::uint8_t>{1, 2, 3, 255}));
  // Needs 16 bytes but has one; the result is empty, not a partial conversion.
  PixelStream broken{{4, 4}, PF_L8, {1}};
  EXPECT_TRUE(ToRGBA8(broken).empty());
}

TEST(PixelStreamTest, ConstantStreams) {
  auto zeros = MakeConstStream(4, 1, PF_L8, 0);
  ASSERT_TRUE(zeros);
  EXPECT_EQ(zeros->GetSize(), maths::vector2(4, 1));
  EXPECT_EQ(zeros->pixels, std::vector<std::uint8_t>(4, 0));
  // A refusal tests false, so check the result before dereferencing it.
  EXPECT_FALSE(MakeConstStream(0, 1, PF_L8, 0));
  EXPECT_FALSE(MakeConstStream(1, 1, PF_AUTO, 0));
}

}  // namespace
}  // namespace glimmora::tamrixcore
