// The fifteen-type face lift's editor face quad on pixels: the test face's marked picture (landmarks
// and forehead points from the fixture, in pixels as the editor passes them) drawn through the
// driver's own quad with every type at its highest level; the marks land within 2 px of the
// landmarks the driver moves on the processor side, and with every level at 0 the picture stays.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "facelift/facelift_kolv.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "support/face_fixture.h"
#include "support/kolv_harness.h"
#include "support/marked_picture.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::facelift {
namespace {

// {type, highest level}.
constexpr std::array<std::pair<int, double>, 15> kFullLevels{{{1, 220},
                                                              {2, 140},
                                                              {3, 100},
                                                              {4, 50},
                                                              {5, 100},
                                                              {6, 100},
                                                              {7, 100},
                                                              {8, 100},
                                                              {9, 100},
                                                              {10, 100},
                                                              {11, 100},
                                                              {12, 100},
                                                              {13, 50},
                                                              {14, 100},
                                                              {15, 100}}};

const std::vector<std::size_t> kEyes = {52, 55, 58, 61, 72, 75};
const std::vector<std::size_t> kMouth = {84, 87, 90, 93, 98};
const std::vector<std::size_t> kNose = {46, 49, 80, 83};
// The marks each type's module moves (a module's lenses may reach other marks on the picture that
// its landmark step leaves, as the modules' own pixel tests allow).
const std::map<int, std::vector<std::size_t>> kGroups = {
    {1, kEyes},  {2, {4, 8, 16, 24, 28}}, {3, kNose}, {4, kMouth}, {5, kMouth}, {6, {12, 16, 20}},
    {7, {87}},   {8, {35, 40}},           {9, kNose}, {10, kEyes}, {11, kEyes}, {12, kEyes},
    {13, kEyes}, {14, {111, 117, 123}},   {15, kEyes}};

// Marks of every group: contour, chin, eyes, brows, nose, mouth, forehead.
const std::vector<std::size_t> kMarked = {4,  8,  16, 24, 28, 12, 20, 52, 55, 58, 61,  72,  75, 35,
                                          40, 46, 49, 80, 83, 84, 87, 90, 93, 98, 111, 117, 123};

class KolvEditorPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device_, "the fifteen-type face lift's pixels are");
    auto loaded = testing::LoadTestFace();
    ASSERT_TRUE(loaded);
    face_ = *loaded;
    harness_ = std::make_unique<testing::KolvHarness>(*device_, face_.width, face_.height);
    keypoints_ = face_.Keypoints(LandmarkLayout::FaceForehead);
    std::vector<Point> marks;
    for (std::size_t index : kMarked) marks.push_back(face_.ToPixel(keypoints_[index]));
    picture_ = testing::MarkedPicture(face_.width, face_.height, marks);
  }
  void TearDown() override {
    if (device_) {
      kolv::FaceliftOptimize& lift = runtime::Current().Get<kolv::FaceliftOptimize>();
      for (const auto& [type, level] : kFullLevels) lift.setWarpLevelforType(type, 0, 0);
      if (lift.face) lift.face->Destroy();
      lift.face.reset();
      lift.Release();
    }
    harness_.reset();
  }

  struct Drawn {
    gpu::Image picture;
    LandmarkList moved;
  };
  // Every type at its highest level (only: just that type), else every level at 0.
  Drawn Draw(bool full, int only = 0) {
    kolv::FaceliftOptimize& lift = runtime::Current().Get<kolv::FaceliftOptimize>();
    lift.GetParams();
    std::shared_ptr<render::QuadNode> quad = lift.EditorInitialize(nullptr, face_.aspect_ratio());
    for (const auto& [type, level] : kFullLevels)
      lift.setWarpLevelforType(type, full && (only == 0 || only == type) ? level : 0.0, 0);
    LandmarkList pixels;
    for (const Point& p : keypoints_) pixels.push_back(face_.ToPixel(p));
    lift.EditorUpdate(pixels, maths::vector3(face_.pitch, face_.roll, face_.yaw), nullptr,
                      {static_cast<float>(face_.width), static_cast<float>(face_.height)});
    Drawn drawn{harness_->Render(*quad, picture_), lift.EditorWarpedKeypoints()};
    return drawn;
  }

  gpu::GlesDevice* device_ = nullptr;
  testing::FaceFixture face_;
  std::unique_ptr<testing::KolvHarness> harness_;
  LandmarkList keypoints_;
  gpu::Image picture_;
};

TEST_F(KolvEditorPixels, EachTypeAtFullStrengthMovesItsMarksWithTheLandmarks) {
  int movedTypes = 0;
  for (const auto& [type, level] : kFullLevels) {
    SCOPED_TRACE("type " + std::to_string(type));
    const Drawn drawn = Draw(true, type);
    ASSERT_EQ(drawn.picture.width, face_.width);
    ASSERT_EQ(drawn.moved.size(), keypoints_.size());
    int moved = 0;
    for (std::size_t index : kGroups.at(type)) {
      SCOPED_TRACE("point " + std::to_string(index));
      const Point before = face_.ToPixel(keypoints_[index]);
      const Point expected = face_.ToPixel(drawn.moved[index]);
      if (std::hypot(expected.x - before.x, expected.y - before.y) > 1.0f) ++moved;
      const auto found = testing::FindMark(drawn.picture, expected, 6);
      ASSERT_TRUE(found) << "no mark near (" << expected.x << ", " << expected.y << ")";
      EXPECT_LT(std::hypot(found->x - expected.x, found->y - expected.y), 2.0f)
          << "found (" << found->x << ", " << found->y << "), expected (" << expected.x << ", " << expected.y
          << ")";
    }
    if (moved > 0) ++movedTypes;
  }
  EXPECT_GE(movedTypes, 12) << "most types visibly move some marks";
}

// The face quad covers the face window only (the harness's clear colour, magenta, elsewhere): where
// it draws, the picture is unchanged.
TEST_F(KolvEditorPixels, EveryLevelAtZeroLeavesThePicture) {
  const Drawn drawn = Draw(false);
  ASSERT_EQ(drawn.picture.width, face_.width);
  ASSERT_EQ(drawn.picture.height, face_.height);
  int covered = 0, changed = 0;
  for (int y = 0; y < face_.height; ++y)
    for (int x = 0; x < face_.width; ++x) {
      const std::uint8_t* out = drawn.picture.at(x, y);
      if (out[0] == 255 && out[1] == 0 && out[2] == 255) continue;
      ++covered;
      const std::uint8_t* in = picture_.at(x, y);
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(out[c]) - int(in[c])) > 2) {
          ++changed;
          break;
        }
    }
  EXPECT_GT(covered, face_.width * face_.height / 10) << "the quad covers the face";
  EXPECT_EQ(changed, 0);
  const kolv::FaceliftOptimize& lift = runtime::Current().Get<kolv::FaceliftOptimize>();
  ASSERT_NE(lift.EditorKeypoints(), nullptr);
  EXPECT_EQ(drawn.moved, *lift.EditorKeypoints());
}

}  // namespace
}  // namespace glimmora::facelift
