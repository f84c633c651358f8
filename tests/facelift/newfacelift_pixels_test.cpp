// The five-coefficient face lift on pixels, through `glimmora render --exec SetFaceliftLevel(...)`
// at 360 x 640: over the recorded face (examples/recordings/face-walk) the jaw's skin edge moves in
// by the contour landmarks' shift, the eyes open wider, and all levels 0 leave the frames as they
// were; over a marked picture of a face the nose and mouth marks land where the lens rules move their
// landmarks.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/json/orvel_json.h"
#include "facelift/newfacelift_params.h"
#include "platform/gpu/image.h"
#include "runtime/runtime.h"
#include "support/face_walk.h"
#include "support/lens_rules.h"
#include "support/marked_picture.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

using testing::EdgeOnRow;
using testing::RenderFaceWalk;
using testing::Skinness;
using testing::ToOutput;
using testing::ToRelative;
constexpr int kWidth = testing::kWalkWidth, kHeight = testing::kWalkHeight;

std::string Levels(int eye, int face, int chin, int nose, int mouth) {
  std::ostringstream text;
  text << "--exec 'SetFaceliftLevel(" << eye << ", " << face << ", " << chin << ", " << nose << ", " << mouth
       << ", true)'";
  return text.str();
}

gpu::Image Load(const std::string& path) {
  return testing::LoadFrame(path);
}

TEST(NewFaceLiftPixels, AllLevelsZeroLeaveTheFrames) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the face lift's pixels are");
  glimmora::testing::TempDir dir;
  RenderFaceWalk(dir / "plain", "");
  RenderFaceWalk(dir / "zero", Levels(0, 0, 0, 0, 0));
  for (const char* name : {"frame01", "frame06", "frame12"}) {
    const gpu::Image plain = Load(dir / ("plain/" + std::string(name) + ".png"));
    const gpu::Image zero = Load(dir / ("zero/" + std::string(name) + ".png"));
    ASSERT_EQ(plain.pixels.size(), zero.pixels.size());
    int worst = 0;
    for (std::size_t i = 0; i < plain.pixels.size(); ++i)
      worst = std::max(worst, std::abs(plain.pixels[i] - zero.pixels[i]));
    EXPECT_LE(worst, 2) << name;
  }
}

// Face level 100: upper contour landmark j moves towards the nose bridge (43) by
// (R^2 / (R^2 + s^2))^2 s, R = 0.3744, s = its strength x 0.48 x 1.2. Where a row crosses the jaw's
// edge at one of the side landmarks (3 to 8, 24 to 29; only those within 4 pixels of the edge, as
// the drawn face is an ellipse round its contour), the edge moves across by that move's x, less the
// edge's slope times its y.
TEST(NewFaceLiftPixels, TheFaceLevelMovesTheJawEdgeInByTheContourShift) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the face lift's pixels are");
  glimmora::testing::TempDir dir;
  RenderFaceWalk(dir / "plain", "");
  RenderFaceWalk(dir / "face", Levels(0, 100, 0, 0, 0));
  const float strengths[9] = {0.018f, 0.0216f, 0.0252f, 0.0216f, 0.0216f, 0.0216f, 0.0216f, 0.0216f, 0.0216f};
  struct Side {
    int id;     // the landmark
    int entry;  // its contour entry (0-based)
  };
  std::vector<Side> sides;
  for (int j = 3; j <= 8; ++j) sides.push_back({j, j});
  for (int j = 24; j <= 29; ++j) sides.push_back({j, 32 - j});
  int checked = 0;
  for (int frame : {1, 4, 6, 9, 12}) {
    char name[32];
    std::snprintf(name, sizeof name, "frame%02d.png", frame);
    const gpu::Image plain = Load(dir / ("plain/" + std::string(name)));
    const gpu::Image face = Load(dir / ("face/" + std::string(name)));
    const std::vector<Point> p = testing::RecordedFaceFrame(frame).landmarks;
    for (const Side& side : sides) {
      SCOPED_TRACE(std::string(name) + " landmark " + std::to_string(side.id));
      const float R = 0.3744f, s = strengths[side.entry] * 0.48f * 1.2f;
      const float share = std::pow(R * R / (R * R + s * s), 2.0f);
      const Point move = share * s * glm::normalize(p[43] - p[static_cast<std::size_t>(side.id)]);
      const Point at = ToOutput(p[static_cast<std::size_t>(side.id)]);
      const int row = static_cast<int>(at.y);
      const bool left = at.x < ToOutput(p[43]).x;
      const int x0 =
          left ? std::max(0, static_cast<int>(at.x) - 25) : std::min(kWidth - 1, static_cast<int>(at.x) + 25);
      const int step = left ? 1 : -1;
      const auto before = EdgeOnRow(plain, row, x0, step);
      const auto after = EdgeOnRow(face, row, x0, step);
      const auto above = EdgeOnRow(plain, row - 4, x0, step);
      const auto below = EdgeOnRow(plain, row + 4, x0, step);
      ASSERT_TRUE(before && after && above && below);
      if (std::abs(*before - (at.x - 0.5)) > 4.0) continue;
      const double slope = (*below - *above) / 8.0;  // x per row, rows down
      const double dx = move.x * 0.5 * kWidth, dy = -move.y * 0.5 * kHeight;
      const double expected = dx - slope * dy;
      EXPECT_NEAR(*after - *before, expected, 1.5) << "expected " << expected;
      EXPECT_GT((*after - *before) * step, 0.3) << "inward";
      ++checked;
    }
  }
  EXPECT_GE(checked, 12);
}

// Chin level 100 alone: the chin tip (16) moves towards the nose bridge (43) by
// (R^2 / (R^2 + s^2))^2 s with R = 0.396, s = 0.0198 x 0.48 x 1.2, and the picture follows it: the
// skin's lower edge below the chin tip rises by that move's y.
TEST(NewFaceLiftPixels, TheChinLevelRaisesTheChin) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the face lift's pixels are");
  glimmora::testing::TempDir dir;
  RenderFaceWalk(dir / "plain", "");
  RenderFaceWalk(dir / "chin", Levels(0, 0, 100, 0, 0));
  for (int frame : {1, 6, 12}) {
    char name[32];
    std::snprintf(name, sizeof name, "frame%02d.png", frame);
    SCOPED_TRACE(name);
    const gpu::Image plain = Load(dir / ("plain/" + std::string(name)));
    const gpu::Image chin = Load(dir / ("chin/" + std::string(name)));
    const std::vector<Point> p = testing::RecordedFaceFrame(frame).landmarks;
    const float R = 0.396f, s = 0.0198f * 0.48f * 1.2f;
    const float share = std::pow(R * R / (R * R + s * s), 2.0f);
    const Point move = share * s * glm::normalize(p[43] - p[16]);
    const Point at = ToOutput(p[16]);
    // The column through the chin tip, scanned upwards from below the face.
    const auto edge = [&](const gpu::Image& image) -> std::optional<double> {
      const int x = static_cast<int>(at.x);
      const int y0 = std::min(kHeight - 1, static_cast<int>(at.y) + 30);
      const std::uint8_t* backdrop = image.at(x, y0);
      double previous = 0;
      for (int y = y0; y >= 0; --y) {
        const double share = Skinness(image.at(x, y), backdrop);
        if (share >= 0.5) return y + 1 + 0.5 - (0.5 - previous) / (share - previous);
        previous = share;
      }
      return std::nullopt;
    };
    const auto before = edge(plain), after = edge(chin);
    ASSERT_TRUE(before && after);
    const double expected = -move.y * 0.5 * kHeight;  // rows down
    EXPECT_NEAR(*after - *before, expected, 1.5) << "expected " << expected;
    EXPECT_LT(*after - *before, -1.0) << "the chin rises";
  }
}

TEST(NewFaceLiftPixels, TheEyeLevelOpensTheEyesWider) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the face lift's pixels are");
  glimmora::testing::TempDir dir;
  RenderFaceWalk(dir / "plain", "");
  RenderFaceWalk(dir / "eyes", Levels(100, 0, 0, 0, 0));
  // The eyes are the frames' only near-white (250, 250, 250) and near-black (40, 30, 30) pixels.
  const auto whites = [](const gpu::Image& image) {
    int count = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const std::uint8_t* px = image.at(x, y);
        count += (px[0] > 235 && px[1] > 235 && px[2] > 235) || (px[0] < 60 && px[1] < 60 && px[2] < 60);
      }
    return count;
  };
  for (const char* name : {"frame01", "frame06", "frame12"}) {
    const int before = whites(Load(dir / ("plain/" + std::string(name) + ".png")));
    const int after = whites(Load(dir / ("eyes/" + std::string(name) + ".png")));
    ASSERT_GT(before, 20) << name;
    EXPECT_GT(after, before * 1.05) << name;
  }
}

// A marked picture of the recorded face, twice its size round the frame's centre, with the nose
// level 100 and the mouth level 50: each mark lands within 2 pixels of its landmark as the lens rules
// move it. At these levels the eye, contour, chin and nose-wing steps move nothing (eye coefficient
// 1, face and chin coefficients 0), so the landmarks move by the nose and mouth modules' displacements
// alone: the nose's four push lenses (78 towards 79 and back, 82 towards 83 and back; push x and
// radius factor R of the parameter file's `noseparam` pairs, strength 100 / 100) and the mouth's
// elliptic lens over 87, 93, 84 and 90 (`MouthRadius`, `MouthScale`, strength 50 / 50 x 0.6, the lip
// height grown by |P87 - P98| x LipParam[2] x strength on both lips). The marked face is level (yaw
// 0), so the side-face rate is 1. The chin tip (16) and the nose bridge's 46 stay where they are.
TEST(NewFaceLiftPixels, TheNoseAndMouthMarksLandOnTheMovedLandmarks) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the face lift's pixels are");
  const std::vector<Point> points = testing::EnlargedRecordedFace();  // point pixels
  constexpr int kMarked[] = {16, 46, 78, 79, 82, 83, 84, 87, 90, 93};
  glimmora::testing::TempDir dir;
  const std::vector<Point> marks = testing::WriteMarkedFace(dir.path(), points, kMarked);
  testing::RenderFrames(dir / "frames", dir / "point.txt", dir / "out", Levels(0, 0, 0, 100, 50));
  const gpu::Image out = Load(dir / "out/frame01.png");

  // The parameter file's values (the implementer's data) that the modules read.
  const value::Value config = LoadNewFaceLiftParams(runtime::Current().Get<core::OrvelJson>());
  const auto number = [&config](const char* key, std::int64_t i, std::int64_t j = 0) {
    value::Value entry = config.asTable()->get(key).asTable()->get(value::Value::integer(i));
    if (j > 0) entry = entry.asTable()->get(value::Value::integer(j));
    return static_cast<float>(entry.asNumber().value_or(0.0));
  };
  std::vector<Point> p;
  for (const Point& q : points) p.push_back(ToRelative(q));
  const float a = static_cast<float>(kHeight) / kWidth;
  const Point f = testing::FaceDirection(p, a);
  std::vector<Point> displacement(p.size(), Point(0.0f, 0.0f));
  // Nose: strength 1, lens pairs {78, 79} (noseparam entry 1) and {82, 83} (entry 2), paramY 0.
  const float nose = 1.0f;
  struct NoseLens {
    std::size_t source, target;
    std::int64_t entry;
  };
  for (const NoseLens& lens :
       {NoseLens{78, 79, 1}, NoseLens{79, 78, 1}, NoseLens{82, 83, 2}, NoseLens{83, 82, 2}})
    displacement[lens.source] +=
        testing::PushLensAtSource(p[lens.source], p[lens.target], f, number("noseparam", lens.entry, 1), 0.0f,
                                  number("noseparam", lens.entry, 2), nose, a);
  // Mouth: strength (50 / 50) x 0.6 over the ids 84 to 103.
  const float mouth = 1.0f * 0.6f;
  const float dyAdd = glm::length(p[87] - p[98]) * number("LipParam", 2) * mouth;
  const testing::MouthLens lens{p[87],
                                p[93],
                                p[84],
                                p[90],
                                number("MouthRadius", 1),
                                number("MouthRadius", 2),
                                number("MouthScale", 1),
                                number("MouthScale", 2)};
  for (std::size_t id = 84; id <= 103; ++id) displacement[id] += lens.Displacement(p[id], f, mouth, dyAdd, a);

  int farMoves = 0;
  for (std::size_t i = 0; i < std::size(kMarked); ++i) {
    const auto id = static_cast<std::size_t>(kMarked[i]);
    SCOPED_TRACE(kMarked[i]);
    const Point expected = ToOutput(p[id] - displacement[id]);
    const auto found = testing::FindMark(out, expected, 6);
    ASSERT_TRUE(found);
    EXPECT_LT(glm::length(*found - expected), 2.0f)
        << "found " << found->x << ", " << found->y << "; expected " << expected.x << ", " << expected.y;
    farMoves += glm::length(expected - marks[i]) > 3.0f;
  }
  EXPECT_GE(farMoves, 4) << "the levels move the nose and mouth";
}

}  // namespace
}  // namespace glimmora::facelift
