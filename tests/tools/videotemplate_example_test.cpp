// The video template example (examples/videotemplate) played by `glimmora render` as a phone host,
// its frames predicted from the example's own inputs: the base cell of the template-video frame
// beneath everything, each host picture where its channel of the mask frame is set, at the texture
// coordinate the rectangle's bilinear grid gives (the keypoint file's line of the frame), and over all
// of it the streak cell screened, 1 - (1 - a)(1 - b); then the pixel cut (the left 0.99 of the
// picture over the whole view). The anti-aliasing leaves flat regions alone, so only points whose
// prediction is the same a few pixels around are compared. A keypoint file missing from the package
// fails its load, with code 1 in host.log on Android and without it on iOS.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gpu/image.h"
#include "template_example.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

namespace fs = std::filesystem;
using namespace template_example;

const fs::path kExample = fs::path(GLIMMORA_EXAMPLES_DIR) / "videotemplate";
constexpr double kCut = 0.99;

enum class Region { Base, Picture1, Picture2 };

// One frame's inputs and the colour they predict before the pixel cut.
struct Inputs {
  gpu::Image video, mask, picture1, picture2;
  Quad quad1, quad2;

  Region RegionAt(Point p) const {
    const Rgb m = At(mask, p.x, p.y);
    if (m[0] > 128) return Region::Picture1;
    if (m[1] > 128) return Region::Picture2;
    return Region::Base;
  }
  // The Output layer's composition: the base cell, or a picture through its mask.
  Rgb Layer(Point p) const {
    const auto picture = [&](const gpu::Image& image, const Quad& quad) {
      const Point st = Inverse(quad, p);
      return At(image, st.x * image.width, st.y * image.height);
    };
    switch (RegionAt(p)) {
      case Region::Picture1:
        return picture(picture1, quad1);
      case Region::Picture2:
        return picture(picture2, quad2);
      case Region::Base:
        break;
    }
    return At(video, p.x / 2, p.y / 2);  // cell [0, 0] of the 2 x 2 split over the whole view
  }
  Rgb Streak(Point p) const { return At(video, video.width / 2 + p.x / 2, p.y / 2); }
  Rgb Predicted(Point p) const {
    const Rgb a = Layer(p), b = Streak(p);
    Rgb out;
    for (int c = 0; c < 3; ++c)
      out[c] = static_cast<int>(std::lround(255.0 - (255.0 - a[c]) * (255.0 - b[c]) / 255.0));
    return out;
  }
};

Inputs InputsOf(int frame) {
  char name[32];
  Inputs in;
  std::snprintf(name, sizeof name, "video/frame%04d.png", frame);
  in.video = gpu::LoadImageFile((kExample / name).string()).value();
  std::snprintf(name, sizeof name, "mask/mask%04d.png", frame);
  in.mask = gpu::LoadImageFile((kExample / name).string()).value();
  in.picture1 = gpu::LoadImageFile((kExample / "pictures/1.png").string()).value();
  in.picture2 = gpu::LoadImageFile((kExample / "pictures/2.png").string()).value();
  in.quad1 = QuadOf(kExample / "keypoints/360_640_1.txt", frame);
  in.quad2 = QuadOf(kExample / "keypoints/360_640_2.txt", frame);
  return in;
}

class VideoTemplateExample : public ::testing::Test {
 protected:
  void SetUp() override { GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the run"); }
  glimmora::testing::TempDir dir;
};

TEST_F(VideoTemplateExample, EachFrameIsThePredictedCompositionOfItsInputs) {
  const int status = RenderWith("--package '" + kExample.string() + "' --frames '" +
                                    (kExample / "video").string() + "' --platform android --host '" +
                                    (kExample / "host.txt").string() + "' --out '" + (dir / "out") + "'",
                                dir / "err.txt");
  ASSERT_EQ(status, 0) << Read(dir / "err.txt");
  for (int frame : {0, 17, 26}) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    char name[32];
    std::snprintf(name, sizeof name, "out/frame%04d.png", frame);
    const std::optional<gpu::Image> image = gpu::LoadImageFile(dir / name);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 360);
    ASSERT_EQ(image->height, 640);
    const Inputs in = InputsOf(frame);
    std::map<Region, int> checked;
    int lit = 0, failures = 0;
    for (int y = 2; y < image->height - 2; y += 5)
      for (int x = 2; x < image->width - 2; x += 5) {
        const Point p{kCut * (x + 0.5), y + 0.5};
        const Rgb want = in.Predicted(p);
        bool flat = true;
        for (double dy : {-3.0, 0.0, 3.0})
          for (double dx : {-3.0, 0.0, 3.0}) flat = flat && in.Predicted({p.x + dx, p.y + dy}) == want;
        if (!flat) continue;
        const Rgb got = At(*image, x, y);
        bool agrees = true;
        for (int c = 0; c < 3; ++c) agrees = agrees && std::abs(got[c] - want[c]) <= 4;
        if (!agrees && ++failures <= 5)
          ADD_FAILURE() << "at " << x << "," << y << ": " << got[0] << " " << got[1] << " " << got[2]
                        << ", predicted " << want[0] << " " << want[1] << " " << want[2];
        ++checked[in.RegionAt(p)];
        if (in.Streak(p) != Rgb{0, 0, 0}) ++lit;
      }
    EXPECT_EQ(failures, 0);
    // Every part of the composition was compared somewhere.
    EXPECT_GT(checked[Region::Base], 500);
    EXPECT_GT(checked[Region::Picture1], 200);
    EXPECT_GT(checked[Region::Picture2], 200);
    if (frame > 0) {
      EXPECT_GT(lit, 50) << "points where the streak is screened";
    }
  }
}

// The example's package with its second keypoint file gone: the load fails where the file is read.
TEST_F(VideoTemplateExample, AMissingKeypointFileFailsTheLoadAndIsReportedOnAndroidOnly) {
  const fs::path package = dir / "package";
  fs::create_directories(package / "keypoints");
  fs::copy_file(kExample / "config.json", package / "config.json");
  fs::copy_file(kExample / "keypoints/360_640_1.txt", package / "keypoints/360_640_1.txt");
  fs::create_directories(dir / "frames");
  fs::copy_file(kExample / "video/frame0000.png", dir / "frames/frame0000.png");
  std::ofstream(dir / "host.txt") << "mask masks\n";
  fs::create_directories(dir / "masks");
  fs::copy_file(kExample / "mask/mask0000.png", dir / "masks/mask0000.png");
  struct Case {
    const char* platform;
    bool reported;
  } cases[] = {{"android", true}, {"ios", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    const std::string out = dir / (std::string("out-") + c.platform);
    const int status =
        RenderWith("--package '" + package.string() + "' --frames '" + (dir / "frames") + "' --platform " +
                       c.platform + " --host '" + (dir / "host.txt") + "' --out '" + out + "'",
                   dir / "err.txt");
    const std::string err = Read(dir / "err.txt");
    EXPECT_NE(status, 0) << err;
    EXPECT_NE(err.find("the package does not load: wembamanager: the video template does not load: the "
                       "keypoint file "),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("keypoints/360_640_2.txt could not be read"), std::string::npos) << err;
    const std::string log = Read(fs::path(out) / "render.log");
    EXPECT_NE(log.find("keypoints/360_640_2.txt do not exist!"), std::string::npos);
    const std::string host = Read(fs::path(out) / "host.log");
    EXPECT_EQ(host.find("error report 1") != std::string::npos, c.reported) << host;
  }
}

}  // namespace
}  // namespace glimmora::host
