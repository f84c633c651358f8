// The nose-length module on the test face: one lens per nose landmark towards the common direction
// point, its strength unfaded by the head's turn, its followers, and the editor's edits of the
// material's values.
#include "facelift/nose_length.h"

#include <gtest/gtest.h>

#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "support/module_probe.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

using NoseLengthTest = testing::ModuleProbe<NoseLength>;

TEST_F(NoseLengthTest, OneLensPerNoseLandmarkTowardsTheBridge) {
  ASSERT_EQ(module.lens.size(), 9u);
  // The order matters beyond this check: entry i of the sent parameter arrays belongs to lens i,
  // so index 6 below is landmark 49.
  const std::size_t sources[] = {80, 81, 82, 83, 48, 50, 49, 46, 45};
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(module.lens[i].GetSrcIdx(), sources[i]) << i;
    EXPECT_EQ(module.lens[i].GetDstIdx(), 43u) << i;
  }
  const auto para = SentArray<maths::vector2array>("NOSELENGTH_PARAM");
  ASSERT_EQ(para.Size(), 9);
  EXPECT_FLOAT_EQ(para[6].y, -0.06f) << "key 34's single id 49";
  EXPECT_EQ(Vector1("UNIFORM_NOSELENGTH_COEF"), 0.0f);
}

TEST_F(NoseLengthTest, FullStrengthAtAnyTurnOnThePictureAndTheLandmarks) {
  const LandmarkList points = Points();
  module.SetCoef(0.8);
  // Taken at rate 1 as the reference. The loop then demands exactly equal displacements at 0 and
  // 0.3, so a rate multiplied in anywhere would show up.
  const DisplacementList ahead = Displacement(points, 1.0f);
  for (float rate : {0.0f, 0.3f}) {
    module._DrawQuad(quad, Args(points, rate));
    EXPECT_FLOAT_EQ(Vector1("UNIFORM_NOSELENGTH_COEF"), 0.8f) << rate;
    const DisplacementList turned = Displacement(points, rate);
    for (std::size_t i = 0; i < turned.size(); ++i) EXPECT_EQ(turned[i], ahead[i]) << i;
  }
  // The strength sent for 49 is negative, so a lens aimed at 43 pushes the point away from it
  // instead of pulling it in.
  EXPECT_GT(ahead[49].y, 0.0f) << "the tip goes down: the nose grows longer";
  EXPECT_FLOAT_EQ(ahead[47].y, 0.7f * ahead[48].y) << "a follower";
  // The strength is still 0.8 here, so zeros past index 105 mean that no lens or follower reaches
  // the extra points, not that the module is off.
  for (std::size_t i = 106; i < Points(LandmarkLayout::FaceExtra).size(); ++i)
    EXPECT_EQ(Displacement(Points(LandmarkLayout::FaceExtra))[i], Point(0.0f)) << "no extra point " << i;
}

TEST_F(NoseLengthTest, EditsChangeTheMaterialOnlyAndEveryAttributeResendsBothArrays) {
  const LandmarkList points = Points();
  module.SetCoef(1.0);
  const DisplacementList before = Displacement(points);
  // Keys address parameter entries, not landmarks: key 34 reaches array index 6 alone, while key
  // 31 below fills indices 0 and 1.
  module.UpdateParaValue(quad, config, ParamEdit{34, "Y", -0.1}, Args(points));
  EXPECT_FLOAT_EQ(SentArray<maths::vector2array>("NOSELENGTH_PARAM")[6].y, -0.1f);
  module.UpdateParaValue(quad, config, ParamEdit{31, "R", 0.5}, Args(points));
  const auto radius = SentArray<maths::vector2array>("NOSELENGTH_PARAMRADIUS");
  EXPECT_FLOAT_EQ(radius[0].x, 0.5f);
  EXPECT_FLOAT_EQ(radius[1].x, 0.5f) << "both points of the pair";
  // Another attribute sets nothing but sends both arrays again.
  quad.SetParameter(rt.Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot("NOSELENGTH_PARAM"),
                    value::Value(maths::vector2array{}));
  // The array on the quad was just emptied, so finding nine entries again proves the resend.
  module.UpdateParaValue(quad, config, ParamEdit{31, "Q", 1.0}, Args(points));
  EXPECT_EQ(SentArray<maths::vector2array>("NOSELENGTH_PARAM").Size(), 9);
  // The displacements match those from before the edits exactly: the lenses keep their old values
  // although the material already has new ones.
  const DisplacementList after = Displacement(points);
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
}

TEST_F(NoseLengthTest, LogsTheStrengthAndTheParameterCount) {
  corelib::LogCapture log;
  // The rate of 0.2 must not reach the uniform, which would otherwise read 0.2 instead of 1.
  module.UpdateCoeff(quad, CoeffEdit{1.0}, Args(Points(), 0.2f));
  EXPECT_TRUE(log.Contains("Nose Length coef set to: 1"));
  EXPECT_FLOAT_EQ(Vector1("UNIFORM_NOSELENGTH_COEF"), 1.0f) << "no rate";
  const value::Values params = module.GetParams(config);
  // Six parameter entries feed nine lenses, because some entries cover two points.
  EXPECT_TRUE(log.Contains("noselengthParam size: 6"));
  EXPECT_EQ(params.size(), 2u);
}

}  // namespace
}  // namespace glimmora::facelift
