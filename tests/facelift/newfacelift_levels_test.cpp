// The five-coefficient face lift's host levels: coefficients, the modules' strengths, levels left
// out, and the neutral state.
#include "facelift/newfacelift_levels.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/runtime.h"

namespace glimmora::facelift {
namespace {

// The nose and mouth modules belong to the runtime and are held here by reference, so a strength
// set through levels is not undone when the fixture goes. Tests therefore set a level before they
// read a module's coef. Both references must stay declared above levels, which is built from them.
class NewFaceLiftLevelsTest : public ::testing::Test {
 protected:
  runtime::Runtime& rt = runtime::Current();
  NoseShin& nose = rt.Get<NoseShin>();
  MouthScale& mouth = rt.Get<MouthScale>();
  NewFaceLiftLevels levels{nose, mouth};
};

// The order is eye, face, chin, nose, mouth. A nose level is divided by 100 and a mouth level by
// 50, so mouth 50 already gives 1.0, which its module stores as 0.6.
TEST_F(NewFaceLiftLevelsTest, FiveLevelsSetTheCoefficientsAndTheModulesStrengths) {
  EXPECT_TRUE(levels._AllModuleOff());
  const std::vector<double> all{80, 100, 100, 100, 50};
  levels.setWarpLevel(all);
  const NewFaceLiftCoefficients& k = levels.Coefficients();
  EXPECT_DOUBLE_EQ(k.eyecoef, 1.88);
  EXPECT_DOUBLE_EQ(k.facecoef, 0.48);
  EXPECT_DOUBLE_EQ(k.chincoef, 0.48);
  EXPECT_DOUBLE_EQ(k.nosecoef, 1.0);
  EXPECT_DOUBLE_EQ(k.mouthcoef, 1.0);
  EXPECT_DOUBLE_EQ(nose.coef, 1.0);
  EXPECT_DOUBLE_EQ(mouth.coef, 0.6) << "the mouth module applies its gain";
  EXPECT_FALSE(levels._AllModuleOff());
}

TEST_F(NewFaceLiftLevelsTest, LevelsLeftOutKeepTheirCoefficients) {
  levels.setWarpLevel(std::vector<double>{0, 0, 0, 40, -50});
  // Three entries cover only eye, face and chin. Nose stays at 40 / 100 = 0.4 and mouth at -50 /
  // 50 = -1.0, stored in the module as -0.7.
  levels.setWarpLevel(std::vector<double>{10, -20, 30});
  const NewFaceLiftCoefficients& k = levels.Coefficients();
  EXPECT_DOUBLE_EQ(k.facecoef, 0.0) << "a face level below 0 counts as 0";
  EXPECT_DOUBLE_EQ(k.nosecoef, 0.4);
  EXPECT_DOUBLE_EQ(k.mouthcoef, -1.0);
  EXPECT_DOUBLE_EQ(nose.coef, 0.4);
  EXPECT_DOUBLE_EQ(mouth.coef, -0.7);
}

TEST_F(NewFaceLiftLevelsTest, SingleSettersChangeOneCoefficientAndResetKeepsTheModules) {
  levels.setNoseParam(50);
  levels.setMouthParam(25);
  levels.setChinParam(25);
  // Chin level 25 gives half the 0.48 of level 100, so the coefficient is not proportional to the
  // level.
  EXPECT_DOUBLE_EQ(levels.Coefficients().chincoef, 0.24);
  // The neutral eye coefficient is 1, not 0 like the others.
  EXPECT_DOUBLE_EQ(levels.Coefficients().eyecoef, 1.0);
  levels.setEyeParam(0);
  levels.setFaceParam(0);
  levels.setChinParam(0);
  levels.setNoseParam(0);
  levels.setMouthParam(0);
  EXPECT_TRUE(levels._AllModuleOff());
  levels.setNoseParam(50);
  // Reset returns the coefficients to neutral but does not touch the modules, so the nose keeps 50
  // / 100 = 0.5.
  levels.Reset();
  EXPECT_TRUE(levels._AllModuleOff());
  EXPECT_DOUBLE_EQ(nose.coef, 0.5);
}

}  // namespace
}  // namespace glimmora::facelift
