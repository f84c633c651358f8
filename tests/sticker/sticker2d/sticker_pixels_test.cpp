// 2D sticker packages drawn on the GPU device as the camera entry draws them: faces come from the
// detection source, the head pose is solved from their landmarks, the sticker follows the head
// through the render queue's Sticker layer over the camera picture, and the host's target is read
// back. A sticker pinned to the nose and sized by the eyes lies in the box its placement predicts
// (centred on the detected nose tip, as large as the head's distance makes it); a sticker hung from
// the chin, placed by the head pose alone, lies on the quad that its placement and the pose give
// through the pose module's camera, over the faces of the example recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "detection/pose/head_model.h"
#include "runtime/runtime.h"
#include "sticker/support/entry_pixels.h"
#include "sticker/template/facedefined.h"
#include "sticker_fixture.h"

namespace glimmora::sticker::testing {
namespace {

constexpr int kSize = 128;
// The frames span 100 x 40 pixels; their centre sits on the nose tip (template point 46) and frame
// points (10, 20) and (90, 20) on the outer eye corners (template points 52 and 61), which give the
// scale.
constexpr std::string_view kPackage = R"({"version": 1, "parts": {"eyes": {
  "width": 100, "height": 40, "positionType": 1, "positionRelationType": 1, "triggerType": 0,
  "position": {"positionX": [{"x": 50, "y": 20, "index": 46}]},
  "scale": {"scaleX": {"pointA": [{"index": 52, "x": 10, "y": 20}], "pointB": [{"index": 61, "x": 90, "y": 20}]}}}}})";

struct Box {
  double left, top, right, bottom;  // view pixels, y down
};

// A face whose head stands at `position` (metres, camera looking down -z), facing the camera: the
// landmarks the head-pose module reads are its model points seen by a camera of focal length kSize.
std::shared_ptr<detection::faceinfo> FaceAt(const maths::vector3& position) {
  auto face = std::make_shared<detection::faceinfo>(detection::FrameSize(kSize, kSize),
                                                    runtime::Current().Get<detection::FaceFrameSize>());
  face->Keypoint.assign(106, maths::vector2(0.0f));
  for (const detection::HeadModelPoint& p : detection::kHeadModelPoints) {
    const double depth = -(position.z + p.z);
    const double x = kSize / 2.0 + kSize * (position.x + p.x) / depth;
    const double y = kSize / 2.0 - kSize * (position.y + p.y) / depth;
    face->Keypoint[static_cast<std::size_t>(p.landmark)] = {static_cast<float>(x / kSize * 2 - 1),
                                                            static_cast<float>(1 - y / kSize * 2)};
  }
  face->PushRotation(0, 0, 0);
  return face;
}

maths::vector2 Pixels(const maths::vector2& relative) {
  return {kSize * (relative.x * 0.5f + 0.5f), kSize * (0.5f - relative.y * 0.5f)};
}

// The sticker's box: centred on the detected nose tip; in the head's plane at the nose's depth
// (0.0633 in front of the head origin) its frame spans 100 / 80 of the template's eye distance by
// 40 / 80, at 95 per cent, seen through the camera's focal length (in view pixels).
Box PredictedBox(const detection::faceinfo& face, const maths::vector3& head, double focal) {
  const auto& points = facedefined::Template().faceTexPointsExt;
  const facedefined::Point a = facedefined::PointAt(points, 52), b = facedefined::PointAt(points, 61);
  const double eyes = std::hypot(b.x - a.x, b.y - a.y) * facedefined::ModelToWorldVal;  // metres
  const double depth = -(head.z + 0.0633);
  const double halfWidth = eyes * 50 / 80 * 0.95 * focal / depth,
               halfHeight = eyes * 20 / 80 * 0.95 * focal / depth;
  const maths::vector2 nose = Pixels(face.Keypoint[46]);
  return {nose.x - halfWidth, nose.y - halfHeight, nose.x + halfWidth, nose.y + halfHeight};
}

bool IsSticker(const gpu::Image& image, int x, int y) {
  const std::uint8_t* p = image.at(x, y);
  return p[1] > 200 && p[0] < 60;  // the green frame over the grey picture
}

class StickerPixels : public EntryPixels {
 protected:
  void SetUp() override {
    StickerTest::SetUp();
    StartEntry(kSize, kSize);
  }
  gpu::Image Frame(const std::shared_ptr<detection::faceinfo>& face) { return EntryPixels::Frame({face}); }
};

TEST_F(StickerPixels, TheStickerLiesInThePredictedFaceBoxAsTheFaceMoves) {
  WriteFrames("eyes", 1);
  ASSERT_TRUE(entry->LoadConfig(folder.Write("config.json", kPackage)));
  Frame(FaceAt({0.0f, 0.0f, -0.5f}));  // shows the head and asks for the frame
  Settle();
  constexpr double kTolerance = 1.5;  // pixels
  for (const maths::vector3& position :
       {maths::vector3(-0.03f, 0.02f, -0.3f), maths::vector3(0.05f, -0.04f, -0.4f)}) {
    SCOPED_TRACE(std::to_string(position.x) + ", " + std::to_string(position.y) + ", " +
                 std::to_string(position.z));
    const auto face = FaceAt(position);
    const gpu::Image drawn = Frame(face);
    ASSERT_EQ(drawn.width, kSize);
    const Box box = PredictedBox(*face, position, kSize);  // the pose module's focal length
    int inside = 0, outside = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        if (!IsSticker(drawn, x, y)) continue;
        const double px = x + 0.5, py = y + 0.5;  // rows top down, as the box
        const bool in = px > box.left - kTolerance && px < box.right + kTolerance &&
                        py > box.top - kTolerance && py < box.bottom + kTolerance;
        (in ? inside : outside) += 1;
      }
    EXPECT_EQ(outside, 0);
    const double area = (box.right - box.left - 2 * kTolerance) * (box.bottom - box.top - 2 * kTolerance);
    EXPECT_GT(inside, area) << "the sticker covers its box";
  }
}

TEST_F(StickerPixels, TheExamplePackagesNoseSitsOnTheDetectedNose) {
  ASSERT_TRUE(entry->LoadConfig(std::string(GLIMMORA_EXAMPLES_DIR) + "/sticker2d/config.json"));
  Frame(FaceAt({0.0f, 0.0f, -0.4f}));
  Settle();
  for (const maths::vector3& position :
       {maths::vector3(-0.04f, 0.03f, -0.35f), maths::vector3(0.05f, -0.02f, -0.45f)}) {
    const auto face = FaceAt(position);
    const gpu::Image drawn = Frame(face);
    ASSERT_EQ(drawn.width, kSize);
    double sx = 0, sy = 0;
    int red = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const std::uint8_t* p = drawn.at(x, y);
        if (p[0] < 150 || p[1] > 100) continue;
        sx += x + 0.5, sy += y + 0.5, ++red;
      }
    ASSERT_GT(red, 8);
    const maths::vector2 nose = Pixels(face->Keypoint[46]);
    EXPECT_NEAR(sx / red, nose.x, 1.5);  // the ball is round: its middle is its anchor
    EXPECT_NEAR(sy / red, nose.y, 1.5);
  }
}

// A frame of 100 x 40 pixels hanging from the chin (template point 16) by the middle of its top
// edge, as wide as the outer eye corners (template points 52 and 61) make it: a face-bound part that
// is not pinned to the nose, so the head pose alone places it.
constexpr std::string_view kChinPackage = R"({"version": 1, "parts": {"beard": {
  "width": 100, "height": 40, "positionType": 1, "positionRelationType": 1, "triggerType": 0,
  "position": {"positionX": [{"x": 50, "y": 0, "index": 16}]},
  "scale": {"scaleX": {"pointA": [{"index": 52, "x": 10, "y": 20}], "pointB": [{"index": 61, "x": 90, "y": 20}]}}}}})";

// The corners of the beard part on the view (top-left, top-right, bottom-right, bottom-left), by
// the placement rules: the frame point (50, 0) on the chin's template point, the frame scaled by the
// template's eye distance over the frame's (80 pixels) and by 0.95, in the head's frame at the chin's
// depth (0.05) from the template's head origin (faceCenter, 5 template pixels lower), turned and
// moved by the head's pose and seen by the pose module's camera.
std::array<maths::vector2, 4> ChinCorners(const detection::Posture& pose, const PoseCamera& view) {
  const facedefined::FaceTemplate& t = facedefined::Template();
  const facedefined::Point chin = facedefined::PointAt(t.faceTexPointsExt, 16);
  const facedefined::Point a = facedefined::PointAt(t.faceTexPointsExt, 52);
  const facedefined::Point b = facedefined::PointAt(t.faceTexPointsExt, 61);
  const double k = facedefined::ModelToWorldVal;
  const double scale = std::hypot(b.x - a.x, b.y - a.y) / 80.0 * 0.95;
  const double ax = chin.x + facedefined::faceTexPointsOffset.x,
               ay = chin.y + facedefined::faceTexPointsOffset.y;
  const maths::vector3 anchor((ax - facedefined::faceCenter.x) * k, (facedefined::faceCenter.y + 5 - ay) * k,
                              0.05);
  std::array<maths::vector2, 4> corners;
  const double frame[4][2] = {{0, 0}, {100, 0}, {100, 40}, {0, 40}};
  for (int i = 0; i < 4; ++i) {
    const maths::vector3 offset((frame[i][0] - 50) * scale * k, (0 - frame[i][1]) * scale * k, 0.0);
    corners[static_cast<std::size_t>(i)] = view.PixelOf(OnHead(pose, anchor + offset));
  }
  return corners;
}

// How far a point lies outside a convex quad given clockwise on the view (y down), in pixels;
// negative inside.
double OutsideBy(const std::array<maths::vector2, 4>& quad, double x, double y) {
  double outside = -1e9;
  for (std::size_t i = 0; i < 4; ++i) {
    const maths::vector2 p = quad[i], q = quad[(i + 1) % 4];
    const double ex = q.x - p.x, ey = q.y - p.y, length = std::hypot(ex, ey);
    outside = std::max(outside, (ex * (p.y - y) - ey * (p.x - x)) / length);
  }
  return outside;
}

class FaceWalkStickers : public EntryPixels {
 protected:
  static constexpr int kWidth = 360, kHeight = 640;
  void SetUp() override {
    StickerTest::SetUp();
    StartEntry(kWidth, kHeight);
  }
};

TEST_F(FaceWalkStickers, AFaceBoundStickerLiesWhereItsPlacementAndTheHeadPosePutIt) {
  WriteFrames("beard", 1);
  ASSERT_TRUE(entry->LoadConfig(folder.Write("config.json", kChinPackage)));
  const std::vector<detection::FaceList> walk = FaceWalk();
  Frame(walk.front());  // shows the head and asks for the frame
  Settle();
  const PoseCamera view = PoseCamera::ForView(kWidth, kHeight);
  constexpr double kTolerance = 2.0;  // pixels
  for (std::size_t i = 0; i < walk.size(); ++i) {
    SCOPED_TRACE("recorded frame " + std::to_string(i + 1));
    const gpu::Image drawn = Frame(walk[i]);
    ASSERT_EQ(drawn.width, kWidth);
    const std::array<maths::vector2, 4> corners = ChinCorners(PoseOf(0), view);
    int outside = 0, missing = 0, inside = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const double by = OutsideBy(corners, x + 0.5, y + 0.5);
        const bool sticker = IsSticker(drawn, x, y);
        inside += sticker;
        if (sticker && by > kTolerance) ++outside;
        if (!sticker && by < -kTolerance) ++missing;
      }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0) << "sticker pixels beyond its predicted corners";
    EXPECT_EQ(missing, 0) << "pixels of its predicted quad it leaves out";
  }
}

}  // namespace
}  // namespace glimmora::sticker::testing
