// The expression record's reading rules: a missing name reads 0, a gaze too small in every
// component reads straight ahead.
#include <gtest/gtest.h>

#include "avatar/emoji/emoji_data.h"

namespace glimmora::avatar::emoji {
namespace {

TEST(EmojiData, AMissingNameReadsZero) {
  EmojiData record;
  record.weights_dict["jawOpen"] = 0.5f;
  EXPECT_FLOAT_EQ(record.Weight("jawOpen"), 0.5f);
  EXPECT_FLOAT_EQ(record.Weight("mouthPucker"), 0.0f);
  EXPECT_EQ(record.weights_dict.size(), 1u);
}

TEST(EmojiData, AGazeSmallerThanTheThresholdInEveryComponentIsStraightAhead) {
  struct Case {
    maths::vector3 lookat, used;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
      {{0.000009f, -0.000009f, 0.000009f}, {0.0f, 0.0f, 1.0f}},
      {{0.00001f, 0.0f, 0.0f}, {0.00001f, 0.0f, 0.0f}},
      {{0.0f, 0.0f, -0.00002f}, {0.0f, 0.0f, -0.00002f}},
      {{0.3f, -0.2f, 0.9f}, {0.3f, -0.2f, 0.9f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lookat.x);
    EXPECT_EQ(LookatOrAhead(c.lookat), c.used);
  }
}

}  // namespace
}  // namespace glimmora::avatar::emoji
