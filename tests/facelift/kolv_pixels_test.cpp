// The fifteen-type face lift's modules on pixels, each alone through the module harness on the test
// face's marked picture (forehead points from the fixture): the marks land within 2 px of the
// landmarks the module moves on the processor side, the module visibly changes its feature, and at
// strength 0 the picture stays as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "facelift/chin_scale.h"
#include "facelift/eye_ang_dis.h"
#include "facelift/eye_brow.h"
#include "facelift/eye_scale.h"
#include "facelift/hair_line.h"
#include "facelift/inner_canthus.h"
#include "facelift/lip_scale.h"
#include "facelift/nose_length.h"
#include "facelift/outer_canthus.h"
#include "facelift/philtrum_scale.h"
#include "runtime/runtime.h"
#include "support/face_fixture.h"
#include "support/kolv_harness.h"
#include "support/marked_picture.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

// Turns each row of Cases into two parameterized tests that share the KolvPixels fixture. SetUp
// marks the row's landmarks on a picture, Draw builds a module at a given strength and runs it
// through the harness, and the resulting Run holds both the drawn pixels and the landmarks moved
// on the processor side. One test compares the two at full strength, the other expects no change
// at strength 0. A separate test covers EyeScale with dovra_version set, where pixels and
// landmarks are meant to disagree.
struct Case {
  const char* name;
  std::function<std::unique_ptr<WarpModule>(runtime::Runtime&, double strength)> make;
  LandmarkLayout layout;
  std::vector<std::size_t> marked;  // list indices
  double strength;
  int visiblyMoved;  // marks that move by more than 2 px
};

// Leaves the strength open until the returned function is called, so the same table row can build
// its module at the row's strength and again at 0.
template <class Module>
std::function<std::unique_ptr<WarpModule>(runtime::Runtime&, double)> Single() {
  return [](runtime::Runtime& rt, double strength) {
    auto module = std::make_unique<Module>(rt);
    module->SetCoef(strength);
    return module;
  };
}

// Fixes the mix of the two effects and lets strength scale both. With (0.0, -1.0), strength 1
// gives SetCoef(0, -1); strength 0 gives two zeros, one of them negative, which still compares
// equal to 0.
std::function<std::unique_ptr<WarpModule>(runtime::Runtime&, double)> AngleAndDistance(double ang,
                                                                                       double dis) {
  return [ang, dis](runtime::Runtime& rt, double strength) {
    auto module = std::make_unique<EyeAngDis>(rt);
    module->SetCoef(ang * strength, dis * strength);
    return module;
  };
}

// Nine landmarks per eye. All three eye rows mark these 18 points and differ in how many of them
// must visibly move: 14, 6 and 14.
const std::vector<std::size_t> kEyes = {61, 60, 75, 59, 58, 63, 76, 62, 77,
                                        52, 53, 72, 54, 55, 56, 73, 57, 74};

// The hairline row needs the FaceForehead layout because its indices, 109 to 125, lie past the end
// of a 106-point list. In the rows where visiblyMoved is smaller than the number of marks, the
// remaining marks may stay put but must still be found at their expected place.
std::vector<Case> Cases() {
  return {
      {"hairline",
       Single<HairLine>(),
       LandmarkLayout::FaceForehead,
       {109, 111, 113, 115, 117, 119, 121, 123, 125},
       1.0,
       7},
      {"chin", Single<ChinScale>(), LandmarkLayout::Face, {7, 10, 12, 14, 16, 18, 20, 22, 25}, 1.0, 4},
      {"eye scale", Single<EyeScale>(), LandmarkLayout::Face, {72, 73, 55, 52, 75, 76, 58, 61}, 0.6, 6},
      {"eye angle and distance", AngleAndDistance(1.0, 1.0), LandmarkLayout::Face, kEyes, 1.0, 14},
      {"eye angle alone", AngleAndDistance(1.0, 0.0), LandmarkLayout::Face, kEyes, 1.0, 6},
      {"eyes apart (negative distance)", AngleAndDistance(0.0, -1.0), LandmarkLayout::Face, kEyes, 1.0, 14},
      {"eyebrow", Single<EyeBrow>(), LandmarkLayout::Face, {34, 35, 40, 41}, 1.0, 4},
      {"inner canthus", Single<InnerCanthus>(), LandmarkLayout::Face, {78}, 1.0, 1},
      {"outer canthus", Single<OuterCanthus>(), LandmarkLayout::Face, {52, 61, 57, 62}, 1.0, 4},
      {"lip scale",
       Single<LipScale>(),
       LandmarkLayout::Face,
       {85, 86, 87, 88, 89, 91, 92, 93, 94, 95},
       1.0,
       8},
      {"philtrum", Single<PhiltrumScale>(), LandmarkLayout::Face, {85, 86, 87, 88, 89}, 1.0, 4},
      {"nose length", Single<NoseLength>(), LandmarkLayout::Face, {80, 81, 82, 83, 48, 50, 49, 46}, 1.0, 5},
  };
}

class KolvPixels : public ::testing::TestWithParam<Case> {
 protected:
  // Order matters here: the harness takes its size from the loaded face, and the marks are placed
  // from keypoints_, whose indices are valid only for the row's own layout.
  void SetUp() override {
    device_ = glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device_, "the fifteen-type face lift's pixels are");
    auto loaded = testing::LoadTestFace();
    ASSERT_TRUE(loaded);
    face_ = *loaded;
    harness_ = std::make_unique<testing::KolvHarness>(*device_, face_.width, face_.height);
    keypoints_ = face_.Keypoints(GetParam().layout);
    std::vector<Point> marks;
    for (std::size_t index : GetParam().marked) marks.push_back(face_.ToPixel(keypoints_[index]));
    picture_ = testing::MarkedPicture(face_.width, face_.height, marks);
  }
  // Also runs when SetUp stopped early; harness_ is then still empty and reset does nothing.
  void TearDown() override { harness_.reset(); }

  // Builds a new module for each call, so no strength or lens carries over from an earlier draw.
  testing::KolvHarness::Run Draw(double strength) {
    auto module = GetParam().make(runtime::Current(), strength);
    return harness_->Draw(*module, keypoints_, picture_);
  }

  // Borrowed: the fixture never frees it.
  gpu::GlesDevice* device_ = nullptr;
  testing::FaceFixture face_;
  std::unique_ptr<testing::KolvHarness> harness_;
  LandmarkList keypoints_;
  // Serves both as the input of each draw and as the reference that the strength 0 result is
  // compared with.
  gpu::Image picture_;
};

TEST_P(KolvPixels, MarksLandWhereTheLandmarksMove) {
  const Case& c = GetParam();
  // Pixels and moved landmarks come from the same run, so both sides of the comparison saw the
  // same module state.
  const testing::KolvHarness::Run run = Draw(c.strength);
  ASSERT_EQ(run.picture.width, face_.width);
  int moved = 0;
  for (std::size_t index : c.marked) {
    SCOPED_TRACE(std::string(c.name) + ", point " + std::to_string(index));
    const Point before = face_.ToPixel(keypoints_[index]);
    const Point expected = face_.ToPixel(run.moved[index]);
    const float shift = std::hypot(expected.x - before.x, expected.y - before.y);
    // Counted before the mark is looked up. Without this count a module that moves nothing on
    // either side would pass, as each mark would be found exactly where it started.
    if (shift > 2.0f) ++moved;
    // The search is centred on the expected place, not the old one. The assertion has to stop the
    // test, since found is dereferenced right after it.
    const auto found = testing::FindMark(run.picture, expected, 6);
    ASSERT_TRUE(found) << "no mark near (" << expected.x << ", " << expected.y << ")";
    EXPECT_LT(std::hypot(found->x - expected.x, found->y - expected.y), 2.0f)
        << "found (" << found->x << ", " << found->y << "), the landmark minus its displacement ("
        << expected.x << ", " << expected.y << "), moved by " << shift << " px";
  }
  EXPECT_GE(moved, c.visiblyMoved) << c.name << " visibly moves its points";
}

TEST_P(KolvPixels, StrengthZeroLeavesThePicture) {
  const testing::KolvHarness::Run run = Draw(0.0);
  EXPECT_TRUE(glimmora::testing::ImagesMatch(run.picture, picture_, 2, "facelift_kolv_off"));
  // Exact equality, not a tolerance: at strength 0 the displacement must be zero itself, even
  // where the picture is allowed small differences.
  for (std::size_t i = 0; i < run.displacement.size(); ++i) EXPECT_EQ(run.displacement[i], Point(0, 0)) << i;
}

// With dovra_version the eye-scale module builds no lens: the landmarks stay, the picture still warps.
TEST(KolvEyeScalePixels, DovraVersionWarpsThePictureButNotTheLandmarks) {
  gpu::GlesDevice* device = glimmora::testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the fifteen-type face lift's pixels are");
  auto face = testing::LoadTestFace();
  ASSERT_TRUE(face);
  testing::KolvHarness harness(*device, face->width, face->height);
  // Has to be set before Draw, which hands the configuration to the module. The stored value is 0,
  // and the test still expects the path without lenses.
  harness.config().asTable()->rawset("dovra_version", value::Num(0));
  const LandmarkList keypoints = face->Keypoints();
  const Point lid = face->ToPixel(keypoints[72]);
  const gpu::Image picture = testing::MarkedPicture(face->width, face->height, std::vector<Point>{lid});
  EyeScale module{runtime::Current()};
  module.SetCoef(1.0);
  const testing::KolvHarness::Run run = harness.Draw(module, keypoints, picture);
  EXPECT_TRUE(module.lens.empty());
  // The processor side must return the landmark unchanged, bit for bit in value, although the mark
  // on the picture moves.
  EXPECT_EQ(run.moved[72], keypoints[72]);
  const auto found = testing::FindMark(run.picture, lid, 8);
  ASSERT_TRUE(found);
  // Pixel rows count downwards, so a risen lid has the smaller y and the difference is positive.
  EXPECT_GT(lid.y - found->y, 2.0f) << "the upper lid rises on the picture";
}

// Test names may hold only letters, digits and underscores, so everything else is dropped: "eyes
// apart (negative distance)" becomes "eyesapartnegativedistance". Names in Cases must stay
// distinct after this, or the suite gets duplicate tests.
INSTANTIATE_TEST_SUITE_P(Modules, KolvPixels, ::testing::ValuesIn(Cases()), [](const auto& info) {
  std::string name;
  for (char ch : std::string(info.param.name))
    if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
  return name;
});

}  // namespace
}  // namespace glimmora::facelift
