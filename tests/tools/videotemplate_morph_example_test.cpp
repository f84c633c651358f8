// The video template's face morph (examples/videotemplate-morph) played by `glimmora render` as a
// phone host, its frames predicted from the example's own inputs: the camera frame everywhere the R
// channel of the mask frame is not set, and where it is, the morph picture shown at that play time at
// the texture coordinate the rectangle's bilinear grid gives (the keypoint file's line of the frame).
// A shown picture fills the canvas whole, so its texture coordinate is the picture's own. The play
// time is the frame number (elapsed-time 1) and the morph starts after frame 2's update with shows of
// 20 and a transition of 10: frame 5 shows picture 1, frame 35 picture 2. Only points whose prediction
// is the same a few pixels around are compared.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/gpu/image.h"
#include "template_example.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

namespace fs = std::filesystem;
using namespace template_example;

const fs::path kExample = fs::path(GLIMMORA_EXAMPLES_DIR) / "videotemplate-morph";

struct Inputs {
  gpu::Image camera, mask, picture;
  Quad quad;

  bool InMask(Point p) const { return At(mask, p.x, p.y)[0] > 128; }
  Rgb Predicted(Point p) const {
    if (!InMask(p)) return At(camera, p.x, p.y);
    const Point st = Inverse(quad, p);
    return At(picture, st.x * picture.width, st.y * picture.height);
  }
};

Inputs InputsOf(int frame, const char* picture) {
  char name[32];
  Inputs in;
  std::snprintf(name, sizeof name, "video/frame%04d.png", frame);
  in.camera = gpu::LoadImageFile((kExample / name).string()).value();
  std::snprintf(name, sizeof name, "mask/mask%04d.png", frame);
  in.mask = gpu::LoadImageFile((kExample / name).string()).value();
  in.picture = gpu::LoadImageFile((kExample / "morph" / picture).string()).value();
  in.quad = QuadOf(kExample / "keypoints/360_640_1.txt", frame);
  return in;
}

TEST(VideoTemplateMorphExample, TheRectangleShowsTheMorphPictureOfThePlayTimeThroughTheMask) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the run");
  glimmora::testing::TempDir dir;
  const int status = RenderWith("--package '" + kExample.string() + "' --frames '" +
                                    (kExample / "video").string() + "' --platform android --host '" +
                                    (kExample / "host.txt").string() + "' --out '" + (dir / "out") + "'",
                                dir / "err.txt");
  ASSERT_EQ(status, 0) << Read(dir / "err.txt");
  const struct {
    int frame;
    const char* picture;
  } cases[] = {{5, "man.png"}, {35, "women.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame));
    char name[32];
    std::snprintf(name, sizeof name, "out/frame%04d.png", c.frame);
    const std::optional<gpu::Image> image = gpu::LoadImageFile(dir / name);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 360);
    ASSERT_EQ(image->height, 640);
    const Inputs in = InputsOf(c.frame, c.picture);
    std::map<bool, int> checked;
    int failures = 0;
    for (int y = 2; y < image->height - 2; y += 4)
      for (int x = 2; x < image->width - 2; x += 4) {
        const Point p{x + 0.5, y + 0.5};
        const Rgb want = in.Predicted(p);
        bool flat = true;
        for (double dy : {-3.0, 0.0, 3.0})
          for (double dx : {-3.0, 0.0, 3.0}) flat = flat && in.Predicted({p.x + dx, p.y + dy}) == want;
        if (!flat) continue;
        const Rgb got = At(*image, x, y);
        bool agrees = true;
        for (int k = 0; k < 3; ++k) agrees = agrees && std::abs(got[k] - want[k]) <= 4;
        if (!agrees && ++failures <= 5)
          ADD_FAILURE() << "at " << x << "," << y << ": " << got[0] << " " << got[1] << " " << got[2]
                        << ", predicted " << want[0] << " " << want[1] << " " << want[2];
        ++checked[in.InMask(p)];
      }
    EXPECT_EQ(failures, 0);
    EXPECT_GT(checked[true], 800) << "points of the picture compared";
    EXPECT_GT(checked[false], 3000) << "points outside the mask compared";
  }
}

}  // namespace
}  // namespace glimmora::host
