// A render's own blend factors: both numbers given and each a factor, or the material's blending.
#include <gtest/gtest.h>

#include <limits>

#include "platform/gpu_engine/chosen_blend.h"
#include "platform/tamrixcore/blend_functions.h"

namespace glimmora::gpu_engine {
namespace {

using material_text::BlendFactor;

TEST(ChosenBlend, BothFactorsGivenReplaceTheMaterialsBlending) {
  struct Case {
    gpu::ParameterList parameters;
    std::optional<std::pair<BlendFactor, BlendFactor>> expected;
  };
  const Case cases[] = {
      {{{"_BlendSrc", float(tamrixcore::BL_DST_COLOR)}, {"_BlendDst", float(tamrixcore::BL_ZERO)}},
       std::pair{BlendFactor::DstColor, BlendFactor::Zero}},
      {{{"_BlendSrc", float(tamrixcore::BL_SRC_ALPHA)},
        {"_BlendDst", float(tamrixcore::BL_ONE_MINUS_SRC_ALPHA)}},
       std::pair{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha}},
      {{{"_BlendSrc", 1.0f}, {"_BlendDst", 3.0f}, {"_BlendDst", 9.0f}},
       std::pair{BlendFactor::One, BlendFactor::OneMinusDstColor}},  // the later value wins
      {{{"_BlendSrc", 1.0f}}, std::nullopt},                         // one missing
      {{{"_BlendSrc", 1.0f}, {"_BlendDst", 10.0f}}, std::nullopt},   // no such factor
      {{{"_BlendSrc", 1.5f}, {"_BlendDst", 0.0f}}, std::nullopt},    // not a whole number
      {{{"_BlendSrc", maths::vector2(1, 1)}, {"_BlendDst", 0.0f}}, std::nullopt},
      // Numbers no int holds, or none at all: refused, never cast.
      {{{"_BlendSrc", 1e20f}, {"_BlendDst", 0.0f}}, std::nullopt},
      {{{"_BlendSrc", 1.0f}, {"_BlendDst", -1e20f}}, std::nullopt},
      {{{"_BlendSrc", std::numeric_limits<float>::quiet_NaN()}, {"_BlendDst", 0.0f}}, std::nullopt},
      {{{"_BlendSrc", std::numeric_limits<float>::infinity()}, {"_BlendDst", 0.0f}}, std::nullopt},
      {{{"_BlendSrc", -1.0f}, {"_BlendDst", 0.0f}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<material_text::BlendState> blend = ChosenBlend(c.parameters);
    ASSERT_EQ(blend.has_value(), c.expected.has_value()) << c.parameters.size();
    if (!blend) continue;
    EXPECT_TRUE(blend->enabled);
    EXPECT_EQ(blend->src_color, c.expected->first);
    EXPECT_EQ(blend->src_alpha, c.expected->first);
    EXPECT_EQ(blend->dst_color, c.expected->second);
    EXPECT_EQ(blend->dst_alpha, c.expected->second);
  }
}

}  // namespace
}  // namespace glimmora::gpu_engine
