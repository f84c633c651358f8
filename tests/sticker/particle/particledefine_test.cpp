// The particle vocabulary: the lookups by name and the constants descriptions depend on.
#include "sticker/particle/particledefine.h"

#include <gtest/gtest.h>

namespace glimmora::sticker::particledefine {
namespace {

// Lookup gives an optional, so a hit compares with a plain number and a miss with nullopt, not
// with some reserved number.
TEST(ParticleDefine, NamesLookUpTheirNumbersAndUnknownNamesNone) {
  EXPECT_EQ(Lookup(emitterShape, "sphereshell"), 5);
  EXPECT_EQ(Lookup(emitterShape, "cone"), 1);
  EXPECT_EQ(Lookup(emitterSimuspace, "local"), 2);
  EXPECT_EQ(Lookup(valueType, "gradient"), 6);
  EXPECT_EQ(Lookup(valueType, "Gradient"), std::nullopt) << "names are case-sensitive";
  // Written out as a number, so that renumbering the constants fails here and not in descriptions
  // that rely on them.
  EXPECT_EQ(emitterAffector::EA_PARTICLE_HEMISPHERE, 26);
  EXPECT_EQ(emitterAffector::kLastGeneral, emitterAffector::EA_PARTICLE_MAX_SIZE);
  EXPECT_EQ(particleParameter::PARAM_MAX, 22);
  EXPECT_NEAR(arcToDegree, 57.2957805, 1e-6);
  EXPECT_EQ(strenchBillBoardName, "strenchedbillboard");
  EXPECT_EQ(rendermode::billboard, "BillboardTransform");
}

}  // namespace
}  // namespace glimmora::sticker::particledefine
