// The face-lift editor behaviour reached from package scenes, rendered through `glimmora render` over
// the recorded face (examples/recordings/face-walk) at 360 x 640: examples/faceliftscene (the
// behaviour on an editor scene's node with its camera and a recognition, "Open" and "Video") lifts
// the video's face; examples/faceliftimage ("Image") lifts its test image, the recording's first
// frame, by the landmarks of its file whatever the video shows. Every library at full strength
// enlarges the eyes (the pupils' dark area grows round the recorded eye landmarks), and the picture
// changes only round the face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "support/face_walk.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::facelift {
namespace {

using testing::LoadFrame;
using testing::RecordedFaceFrame;
using testing::ToOutput;

struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void Add(const Point& p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  Box Padded(float by) const {
    const float dx = (x1 - x0) * by, dy = (y1 - y0) * by;
    return {x0 - dx, y0 - dy, x1 + dx, y1 + dy};
  }
  bool Holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

int DarkPixels(const gpu::Image& image, const Box& box) {
  int dark = 0;
  for (int y = static_cast<int>(box.y0); y <= static_cast<int>(box.y1); ++y)
    for (int x = static_cast<int>(box.x0); x <= static_cast<int>(box.x1); ++x) {
      const std::uint8_t* p = image.at(x, y);
      if ((p[0] + p[1] + p[2]) / 3 < 70) ++dark;
    }
  return dark;
}

struct SceneCase {
  const char* package;
  bool still;  // the image mode: every frame shows the recording's first frame
};

TEST(FaceliftScenePixels, EveryLibraryAtFullStrengthWarpsTheFaceOnly) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the face-lift editor's pixels are");
  glimmora::testing::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(testing::RenderFaceWalk(dir / "plain", ""));
  for (const SceneCase& c : {SceneCase{"faceliftscene", false}, SceneCase{"faceliftimage", true}}) {
    SCOPED_TRACE(c.package);
    const std::string out = dir / c.package;
    ASSERT_NO_FATAL_FAILURE(testing::RenderFaceWalk(
        out, "--package '" + std::string(GLIMMORA_EXAMPLES_DIR) + "/" + c.package + "'"));
    for (const int frame : {1, 6, 12}) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      const int shown = c.still ? 1 : frame;
      auto name = [](int n) { return (n < 10 ? "frame0" : "frame") + std::to_string(n) + ".png"; };
      const gpu::Image plain = LoadFrame(dir / ("plain/" + name(shown)));
      const gpu::Image lift = LoadFrame(out + "/" + name(frame));
      ASSERT_EQ(lift.width, plain.width);
      ASSERT_EQ(lift.height, plain.height);
      const testing::RecordedFrame recorded = RecordedFaceFrame(shown);
      Box face, eyes;
      for (const Point& p : recorded.landmarks) face.Add(ToOutput(p));
      for (std::size_t i = 52; i < 64; ++i) eyes.Add(ToOutput(recorded.landmarks[i]));
      // The face quad covers the padded face window, the forehead above the contour included.
      const Box window = face.Padded(0.6f);
      int changed = 0;
      for (int y = 0; y < lift.height; ++y)
        for (int x = 0; x < lift.width; ++x) {
          int most = 0;
          for (int ch = 0; ch < 3; ++ch)
            most = std::max(most, std::abs(lift.at(x, y)[ch] - plain.at(x, y)[ch]));
          if (most <= 12) continue;
          ++changed;
          ASSERT_TRUE(window.Holds(x, y)) << "a change away from the face at " << x << "," << y;
        }
      EXPECT_GT(changed, 1000);
      const Box round = eyes.Padded(0.1f);
      EXPECT_GT(DarkPixels(lift, round), DarkPixels(plain, round) * 1.3) << "the eyes grow";
    }
  }
}

}  // namespace
}  // namespace glimmora::facelift
