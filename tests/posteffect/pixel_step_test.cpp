// The step a blur takes per sample, in texture coordinates of its target: the pixel step along the
// blur's axes over the target's size, and nothing along an axis it does not take or across an empty
// extent, whatever a package wrote into the step field.
#include <gtest/gtest.h>

#include <limits>

#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(PixelStep, IsThePixelStepOverTheViewAlongTheBlursAxesOnly) {
  struct Case {
    maths::vector2 pixels, axis, view, step;
  };
  const Case cases[] = {
      {{5, 5}, {1, 0}, {64, 32}, {5.0f / 64, 0}},
      {{5, 5}, {0, 1}, {64, 32}, {0, 5.0f / 32}},
      {{3, 7}, {1, 1}, {30, 70}, {0.1f, 0.1f}},
      {{kInf, -4}, {0, 1}, {64, 32}, {0, -0.125f}},  // the axis not taken stays 0
      {{5, 5}, {1, 1}, {0, 32}, {0, 5.0f / 32}},     // an empty extent steps nowhere
  };
  for (const Case& c : cases) {
    const maths::vector2 step = PixelStep(c.pixels, c.axis, c.view);
    EXPECT_FLOAT_EQ(step.x, c.step.x) << c.pixels.x << " along " << c.axis.x;
    EXPECT_FLOAT_EQ(step.y, c.step.y) << c.pixels.y << " along " << c.axis.y;
  }
}

}  // namespace
}  // namespace glimmora::posteffect
