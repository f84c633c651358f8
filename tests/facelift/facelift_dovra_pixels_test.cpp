// The four-type face lift on pixels, through `glimmora render --exec SetFaceliftLevelforType(...)`
// at 360 x 640 over the recorded face (examples/recordings/face-walk): face slimming moves the jaw's
// skin edge in by the contour landmarks' move, round eyes open the eyes wider, and all levels 0
// leave the frames as they were; over a marked picture of a face the nose, mouth and round-eye marks
// land where the landmark side of the same module moves their landmarks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/json/orvel_json.h"
#include "facelift/defined_dovra.h"
#include "facelift/face_shin.h"
#include "facelift/facelift_dovra.h"
#include "facelift/mouth_scale.h"
#include "facelift/newfacelift_params.h"
#include "facelift/nose_shin.h"
#include "facelift/round_eye.h"
#include "facelift/utils.h"
#include "runtime/runtime.h"
#include "support/face_walk.h"
#include "support/lens_rules.h"
#include "support/marked_picture.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::facelift {
namespace {

using testing::EdgeOnRow;
using testing::kWalkHeight;
using testing::kWalkWidth;
using testing::LoadFrame;
using testing::RenderFaceWalk;
using testing::ToOutput;

std::string Level(int type, int level) {
  return "--exec 'SetFaceliftLevelforType(" + std::to_string(type) + ", " + std::to_string(level) + ", 0)'";
}

std::string Frame(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "frame%02d.png", n);
  return name;
}

// Face slimming's landmark side as the lens, face-direction, gap-filling and face-slimming rules
// give it, over the edition's landmark table (its constants are data): per contour lens (source,
// direction point, push pair times its scale, radius factor) the push lens's displacement at its
// source; the contour between lens points filled linearly; each contour landmark and each follower
// (weight times its contour entry) displaced. `p` in relative coordinates, `a` the aspect ratio, `c`
// the strength times the face's first factor.
std::vector<Point> FaceSlimmingDisplacement(const std::vector<Point>& p, float a, float c,
                                            const LandmarkTables& table) {
  const Point f = testing::FaceDirection(p, a);
  // The push lens from `src` towards `dst` with push (px, py) and radius factor rf, at its source.
  const auto lens = [&](std::size_t src, std::size_t dst, float px, float py, float rf) {
    return testing::PushLensAtSource(p[src], p[dst], f, px, py, rf, c, a);
  };
  std::vector<Point> contour(33, Point(0.0f, 0.0f));
  const auto keys = table.FaceKeyScript();
  const auto dirs = table.FaceDirScript();
  const auto pushes = table.FaceParamScript();
  const auto scales = table.FaceScaleScript();
  const auto radii = table.FaceParamRadiusScript();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const float px = pushes[i].x * scales[i], py = pushes[i].y * scales[i];
    const auto first = static_cast<std::size_t>(keys[i].first.value);
    const auto second = static_cast<std::size_t>(keys[i].second.value);
    contour[first] = lens(first, static_cast<std::size_t>(dirs[i].second.value), px, py, radii[i]);
    if (i + 1 < keys.size())  // the last row is one lens
      contour[second] = lens(second, static_cast<std::size_t>(dirs[i].first.value), px, py, radii[i]);
  }
  // Gap filling over contour positions 1 to 33: the first entry and every non-zero one are anchors.
  std::size_t anchor = 0;
  for (std::size_t i = 1; i < contour.size(); ++i) {
    if (contour[i].x == 0.0f && contour[i].y == 0.0f) continue;
    for (std::size_t g = anchor + 1; g < i; ++g) {
      const float span = static_cast<float>(i - anchor);
      contour[g] = contour[anchor] * (static_cast<float>(i - g) / span) +
                   contour[i] * (static_cast<float>(g - anchor) / span);
    }
    anchor = i;
  }
  std::vector<Point> displacement(p.size(), Point(0.0f, 0.0f));
  for (std::size_t n = 0; n < contour.size(); ++n) displacement[n] += contour[n];
  const auto followers = table.FaceWarpMap();
  const auto weights = table.FaceWarpCoef();
  for (std::size_t i = 0; i < followers.size(); ++i)
    if (static_cast<std::size_t>(followers[i].follower.value) < p.size())
      displacement[static_cast<std::size_t>(followers[i].follower.value)] +=
          weights[i] * contour[static_cast<std::size_t>(followers[i].source.value)];
  return displacement;
}

TEST(FaceliftDovraPixels, AllLevelsZeroLeaveTheFrames) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the face lift's pixels are");
  glimmora::testing::TempDir dir;
  RenderFaceWalk(dir / "plain", "");
  RenderFaceWalk(dir / "zero", Level(2, 0) + " " + Level(1, 0) + " " + Level(3, 0) + " " + Level(4, 0));
  for (int n : {1, 6, 12}) {
    const gpu::Image plain = LoadFrame(dir / ("plain/" + Frame(n)));
    const gpu::Image zero = LoadFrame(dir / ("zero/" + Frame(n)));
    ASSERT_EQ(plain.pixels.size(), zero.pixels.size());
    int worst = 0;
    for (std::size_t i = 0; i < plain.pixels.size(); ++i)
      worst = std::max(worst, std::abs(plain.pixels[i] - zero.pixels[i]));
    EXPECT_LE(worst, 2) << n;
  }
}

// Face slimming at level 140 (strength 1, faded by the frame's yaw over 40 degrees): where a row
// crosses the jaw's edge at a side landmark (3 to 8, 24 to 29; those within 4 pixels of the edge),
// the edge moves across by the landmark's move as the face-slimming rules predict it from the recorded
// landmarks (the landmark minus its displacement), less the edge's slope times its y.
TEST(FaceliftDovraPixels, FaceSlimmingMovesTheJawEdgeByTheContourMove) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the face lift's pixels are");
  glimmora::testing::TempDir dir;
  RenderFaceWalk(dir / "plain", "");
  RenderFaceWalk(dir / "face", Level(2, 140));
  const float aspect = static_cast<float>(kWalkHeight) / kWalkWidth;
  int checked = 0;
  for (int n : {1, 4, 6, 9, 12}) {
    const testing::RecordedFrame recorded = testing::RecordedFaceFrame(n);
    const std::vector<Point>& p = recorded.landmarks;
    const float rate = std::max(0.0f, 1.0f - std::abs(recorded.yaw) / 40.0f);
    const std::vector<Point> list = FaceSlimmingDisplacement(p, aspect, rate, defined_dovra());
    const gpu::Image plain = LoadFrame(dir / ("plain/" + Frame(n)));
    const gpu::Image face = LoadFrame(dir / ("face/" + Frame(n)));
    for (std::size_t id : {3u, 4u, 5u, 6u, 7u, 8u, 24u, 25u, 26u, 27u, 28u, 29u}) {
      SCOPED_TRACE(Frame(n) + " landmark " + std::to_string(id));
      const Point at = ToOutput(p[id]);
      const int row = static_cast<int>(at.y);
      const bool left = at.x < ToOutput(p[43]).x;
      const int x0 = left ? std::max(0, static_cast<int>(at.x) - 25)
                          : std::min(kWalkWidth - 1, static_cast<int>(at.x) + 25);
      const int step = left ? 1 : -1;
      const auto before = EdgeOnRow(plain, row, x0, step);
      const auto after = EdgeOnRow(face, row, x0, step);
      const auto above = EdgeOnRow(plain, row - 4, x0, step);
      const auto below = EdgeOnRow(plain, row + 4, x0, step);
      ASSERT_TRUE(before && after && above && below);
      if (std::abs(*before - (at.x - 0.5)) > 4.0) continue;
      const double slope = (*below - *above) / 8.0;
      const Point move = -list[id];
      const double dx = move.x * 0.5 * kWalkWidth, dy = -move.y * 0.5 * kWalkHeight;
      const double expected = dx - slope * dy;
      EXPECT_NEAR(*after - *before, expected, 1.5) << "expected " << expected;
      EXPECT_GT((*after - *before) * step, 0.3) << "inward";
      ++checked;
    }
  }
  EXPECT_GE(checked, 12);
}

// Face slimming at level 140 over a marked picture of the recorded face, at its size and enlarged
// (yaw 0: strength 1): the mouth's marks land within 1 pixel of their landmarks as the face-slimming
// rules move them: the corners (84, 90) by 0.3 of the contour's move at 8 and 24, the lower lip's
// middle (93) by half the chin's, the upper lip's middle (87) not at all; so lip makeup drawn on the
// moved landmarks lands on the drawn lips.
TEST(FaceliftDovraPixels, FaceSlimmingMovesTheMouthAsItsLandmarks) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the face lift's pixels are");
  const float aspect = static_cast<float>(kWalkHeight) / kWalkWidth;
  constexpr int kMarked[] = {84, 87, 90, 93};
  std::vector<Point> recorded;
  for (const Point& q : testing::RecordedFaceFrame(1).landmarks)
    recorded.push_back(testing::ToPointPixels(q));
  const std::vector<Point> faces[] = {recorded, testing::EnlargedRecordedFace()};
  for (const std::vector<Point>& pixels : faces) {
    SCOPED_TRACE(&pixels == &faces[0] ? "the recorded face" : "the enlarged face");
    std::vector<Point> p;
    for (const Point& q : pixels) p.push_back(testing::ToRelative(q));
    const std::vector<Point> moves = FaceSlimmingDisplacement(p, aspect, 1.0f, defined_dovra());
    glimmora::testing::TempDir dir;
    const std::vector<Point> marks = testing::WriteMarkedFace(dir.path(), pixels, kMarked);
    testing::RenderFrames(dir / "frames", dir / "point.txt", dir / "out", Level(2, 140));
    const gpu::Image out = LoadFrame(dir / "out/frame01.png");
    for (std::size_t i = 0; i < std::size(kMarked); ++i) {
      const auto id = static_cast<std::size_t>(kMarked[i]);
      SCOPED_TRACE(kMarked[i]);
      const Point expected = ToOutput(p[id] - moves[id]);
      const auto found = testing::FindMark(out, expected, 6);
      ASSERT_TRUE(found);
      EXPECT_LT(glm::length(*found - expected), 1.0f)
          << "found " << found->x << ", " << found->y << "; expected " << expected.x << ", " << expected.y
          << "; unmoved " << marks[i].x << ", " << marks[i].y;
    }
  }
}

TEST(FaceliftDovraPixels, RoundEyesOpenTheEyesWider) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the face lift's pixels are");
  glimmora::testing::TempDir dir;
  RenderFaceWalk(dir / "plain", "");
  RenderFaceWalk(dir / "eyes", Level(1, 220));
  // The eyes are the frames' only near-white and near-black pixels.
  const auto eyePixels = [](const gpu::Image& image) {
    int count = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const std::uint8_t* px = image.at(x, y);
        count += (px[0] > 235 && px[1] > 235 && px[2] > 235) || (px[0] < 60 && px[1] < 60 && px[2] < 60);
      }
    return count;
  };
  for (int n : {1, 6, 12}) {
    const int before = eyePixels(LoadFrame(dir / ("plain/" + Frame(n))));
    const int after = eyePixels(LoadFrame(dir / ("eyes/" + Frame(n))));
    ASSERT_GT(before, 20) << n;
    EXPECT_GT(after, before * 1.05) << n;
  }
}

// One module at a time over a marked picture of the recorded face, enlarged: each mark lands within
// 2 pixels of its landmark as the module's landmark side moves it, and enough of them move. (The
// marked points lie apart: two marks closer than the finder's reach pull its centroid.)
TEST(FaceliftDovraPixels, EachModulesMarksLandOnItsMovedLandmarks) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the face lift's pixels are");
  runtime::Runtime& rt = runtime::Current();
  const value::Value config = LoadNewFaceLiftParams(rt.Get<core::OrvelJson>(), kDovraParams);
  const std::vector<Point> pixels = testing::EnlargedRecordedFace();
  LandmarkList relative;
  for (const Point& q : pixels) relative.push_back(testing::ToRelative(q));
  const FaceArgs face{relative, static_cast<float>(kWalkHeight) / kWalkWidth, config,
                      Rates{1.0f, {1.0f, 1.0f}}};

  NoseShin nose{rt};
  MouthScale mouth{rt};
  RoundEye eye{rt};
  // The eye radii, from each eye's centre to its rim landmark.
  eye.r1 = utils::GetDistance(relative[74], relative[54]);
  eye.r2 = utils::GetDistance(relative[77], relative[59]);
  struct Case {
    const char* name;
    int type, level;
    WarpModule* module;
    std::vector<int> marked;
  };
  const Case cases[] = {
      {"nose", 3, 100, &nose, {46, 78, 79, 80, 81, 82, 83}},
      {"mouth", 4, 50, &mouth, {84, 86, 87, 88, 90, 92, 93, 94}},
      {"round eye", 1, 220, &eye, {52, 53, 55, 57, 58, 61, 62, 63, 65, 67}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShaderParams record;
    c.module->_InitParams(defined_dovra());
    c.module->SetParams(config, record);
    c.module->SetCoef(1.0);
    DisplacementList moves(relative.size());
    c.module->_getWarpedKeyPointsDisplacement(face, moves);

    glimmora::testing::TempDir dir;
    const std::vector<Point> marks = testing::WriteMarkedFace(dir.path(), pixels, c.marked);
    testing::RenderFrames(dir / "frames", dir / "point.txt", dir / "out", Level(c.type, c.level));
    const gpu::Image out = LoadFrame(dir / "out/frame01.png");
    int farMoves = 0;
    for (std::size_t i = 0; i < c.marked.size(); ++i) {
      const auto id = static_cast<std::size_t>(c.marked[i]);
      SCOPED_TRACE(c.marked[i]);
      const Point expected = ToOutput(relative[id] - moves[id]);
      const auto found = testing::FindMark(out, expected, 6);
      ASSERT_TRUE(found);
      EXPECT_LT(glm::length(*found - expected), 2.0f)
          << "found " << found->x << ", " << found->y << "; expected " << expected.x << ", " << expected.y;
      farMoves += glm::length(expected - marks[i]) > 1.5f;
    }
    EXPECT_GE(farMoves, 3) << "the level moves the marks";
  }
}

}  // namespace
}  // namespace glimmora::facelift
