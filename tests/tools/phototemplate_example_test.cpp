// The photo template example (examples/phototemplate) played by `glimmora render` as a phone host, its
// frames predicted from the example's own inputs: the base cell of the template-video frame beneath
// everything; each host picture where its channel of the mask frame is set, at the texture coordinate
// the rectangle's bilinear grid gives (the keypoint file's line of the frame), the picture fitted whole
// into the canvas over its blurred copy (fit (1, r / t) of picture 1's aspect t in the canvas's r), and
// 1 - c on rectangle 1 over its "invert" frames 10 to 20; the lyric line the host sets at frame 5 at
// its place over picture 1's area, fading in over the first 20 % of its 2 s; over all of it the light
// cell screened, 1 - (1 - a)(1 - b); and the main camera's "hsladj" taking the colour away over frames
// 22 and 23. Blurs leave flat regions alone, so only points whose prediction is the same around them are
// compared. A keypoint file missing from the package fails its load, with code 1 in host.log.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "platform/gpu/image.h"
#include "template_example.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

using namespace template_example;

const fs::path kExample = fs::path(GLIMMORA_EXAMPLES_DIR) / "phototemplate";
constexpr double kWidth = 720, kHeight = 1280;  // the canvas and the view
constexpr int kLineFrame = 5;                   // the host's SetLyric
constexpr double kLineSeconds = 2.0, kInSpan = 0.2, kStep = 1.0 / 20;

// The line's place: position (0.1, 0.1) and size (0.8, 0.1) of picture 1's area (the canvas scaled by
// (1, 0.75) for a 720 x 960 picture), top-left ((2px - 1) sx, (2(py + h) - 1) sy), size (2w sx, 2h sy)
// in clip space, hanging down and right; in the view's pixels.
struct Box {
  double left, top, right, bottom;
  bool Holds(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};
Box LinePlace() {
  const double sx = 1.0, sy = (kWidth / kHeight) / (720.0 / 960.0);
  const double x0 = (2 * 0.1 - 1) * sx, y0 = (2 * (0.1 + 0.1) - 1) * sy, w = 2 * 0.8 * sx, h = 2 * 0.1 * sy;
  return {(x0 + 1) / 2 * kWidth, (1 - y0) / 2 * kHeight, (x0 + w + 1) / 2 * kWidth,
          (1 - (y0 - h)) / 2 * kHeight};
}

// The line's alpha at a frame: linear over its in span, from the frame after the call.
double LineAlpha(int frame) {
  if (frame <= kLineFrame) return 0.0;
  return std::min(1.0, (frame - kLineFrame) * kStep / (kInSpan * kLineSeconds));
}

enum class Region { Base, Picture1, Picture2, Line };

struct Inputs {
  int frame = 0;
  gpu::Image video, mask, picture1, picture2;
  Quad quad1, quad2;

  Region RegionAt(Point p) const {
    if (LineAlpha(frame) > 0 && LinePlace().Holds(p)) return Region::Line;
    const Rgb m = At(mask, p.x, p.y);
    if (m[0] > 128) return Region::Picture1;
    if (m[1] > 128) return Region::Picture2;
    return Region::Base;
  }
  // The clip target at (s, t): the picture fitted in the centred (1, 0.75) of the canvas, its blurred
  // copy stretched over the whole target above and below.
  static Rgb Fitted(const gpu::Image& picture, Point st) {
    const double r = kWidth / kHeight, t = static_cast<double>(picture.width) / picture.height;
    const double height = r / t, top = (1 - height) / 2;
    if (st.y >= top && st.y < top + height)
      return At(picture, st.x * picture.width, (st.y - top) / height * picture.height);
    return At(picture, st.x * picture.width, st.y * picture.height);
  }
  Rgb Base(Point p) const { return At(video, p.x / 2, p.y); }  // cell [0, 0] of the 1 x 2 split
  Rgb Layer(Point p) const {
    switch (RegionAt(p)) {
      case Region::Picture1: {
        Rgb c = Fitted(picture1, Inverse(quad1, p));
        if (frame >= 10 && frame <= 20)
          for (int& v : c) v = 255 - v;
        return c;
      }
      case Region::Picture2:
        return Fitted(picture2, Inverse(quad2, p));
      case Region::Line: {
        const double a = LineAlpha(frame);
        Rgb c = Base(p);
        for (int& v : c) v = static_cast<int>(std::lround(255 * a + v * (1 - a)));
        return c;
      }
      case Region::Base:
        break;
    }
    return Base(p);
  }
  Rgb Light(Point p) const { return At(video, video.width / 2 + p.x / 2, p.y); }
  Rgb Predicted(Point p) const {
    const Rgb a = Layer(p), b = Light(p);
    Rgb out;
    for (int c = 0; c < 3; ++c)
      out[c] = static_cast<int>(std::lround(255.0 - (255.0 - a[c]) * (255.0 - b[c]) / 255.0));
    return out;
  }
};

Inputs InputsOf(int frame) {
  char name[32];
  Inputs in;
  in.frame = frame;
  std::snprintf(name, sizeof name, "video/frame%04d.png", frame);
  in.video = gpu::LoadImageFile((kExample / name).string()).value();
  std::snprintf(name, sizeof name, "mask/mask%04d.png", frame);
  in.mask = gpu::LoadImageFile((kExample / name).string()).value();
  in.picture1 = gpu::LoadImageFile((kExample / "pictures/1.png").string()).value();
  in.picture2 = gpu::LoadImageFile((kExample / "pictures/2.png").string()).value();
  in.quad1 = QuadOf(kExample / "keypoints/720_1280_1.txt", frame);
  in.quad2 = QuadOf(kExample / "keypoints/720_1280_2.txt", frame);
  return in;
}

class PhotoTemplateExample : public ::testing::Test {
 protected:
  void SetUp() override { GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the run"); }
  int Render(const fs::path& package, const fs::path& host, const std::string& out) {
    return RenderWith("--package '" + package.string() + "' --frames '" + (kExample / "video").string() +
                          "' --platform android --host '" + host.string() + "' --out '" + out + "'",
                      dir / "err.txt");
  }
  // The example rendered once for the suite: its output folder.
  static fs::path Rendered() {
    static const glimmora::testing::TempDir run;
    static const bool rendered = [] {
      const int status = RenderWith("--package '" + kExample.string() + "' --frames '" +
                                        (kExample / "video").string() + "' --platform android --host '" +
                                        (kExample / "host.txt").string() + "' --out '" + (run / "out") + "'",
                                    run / "err.txt");
      EXPECT_EQ(status, 0) << Read(run / "err.txt");
      return status == 0;
    }();
    (void)rendered;
    return run.path() / "out";
  }
  glimmora::testing::TempDir dir;
};

TEST_F(PhotoTemplateExample, EachFrameIsThePredictedCompositionOfItsInputs) {
  const fs::path out = Rendered();
  // Before the line; half faded in; the first, a middle and the last frame of rectangle 1's inversion
  // (the line in full from frame 13); after it.
  for (int frame : {0, 9, 10, 15, 20, 21}) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    char name[32];
    std::snprintf(name, sizeof name, "frame%04d.png", frame);
    const std::optional<gpu::Image> image = gpu::LoadImageFile(out / name);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 720);
    ASSERT_EQ(image->height, 1280);
    const Inputs in = InputsOf(frame);
    std::map<Region, int> checked;
    int lit = 0, failures = 0;
    for (int y = 4; y < image->height - 4; y += 8)
      for (int x = 4; x < image->width - 4; x += 8) {
        const Point p{x + 0.5, y + 0.5};
        const Rgb want = in.Predicted(p);
        // The pictures' blurs reach some 30 pixels: there, points whose prediction changes within that
        // are skipped; elsewhere within a few pixels.
        const Region region = in.RegionAt(p);
        const double reach = region == Region::Picture1 || region == Region::Picture2 ? 30.0 : 4.0;
        bool flat = true;
        for (double dy : {-reach, -4.0, 0.0, 4.0, reach})
          for (double dx : {-reach, -4.0, 0.0, 4.0, reach})
            flat = flat && in.Predicted({p.x + dx, p.y + dy}) == want;
        if (!flat) continue;
        const Rgb got = At(*image, x, y);
        bool agrees = true;
        for (int c = 0; c < 3; ++c) agrees = agrees && std::abs(got[c] - want[c]) <= 4;
        if (!agrees && ++failures <= 5)
          ADD_FAILURE() << "at " << x << "," << y << ": " << got[0] << " " << got[1] << " " << got[2]
                        << ", predicted " << want[0] << " " << want[1] << " " << want[2];
        ++checked[region];
        if (in.Light(p) != Rgb{0, 0, 0}) ++lit;
      }
    EXPECT_EQ(failures, 0);
    // Every part of the composition was compared somewhere.
    EXPECT_GT(checked[Region::Base], 500);
    EXPECT_GT(checked[Region::Picture1], 500);
    EXPECT_GT(checked[Region::Picture2], 200);
    if (frame > kLineFrame) {
      EXPECT_GT(checked[Region::Line], 200);
    }
    EXPECT_GT(lit, 200) << "points where the light is screened";
  }
}

// Over frames 22 and 23 the main camera's chain takes the saturation away: the picture is grey where the
// light (screened after it) is black.
TEST_F(PhotoTemplateExample, TheMainCameraChainTakesTheColourAwayOverItsFrames) {
  const fs::path out = Rendered();
  for (const auto& [frame, grey] : {std::pair{21, false}, std::pair{22, true}, std::pair{23, true}}) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    char name[32];
    std::snprintf(name, sizeof name, "frame%04d.png", frame);
    const std::optional<gpu::Image> loaded = gpu::LoadImageFile(out / name);
    ASSERT_TRUE(loaded);
    const gpu::Image& image = *loaded;
    const Inputs in = InputsOf(frame);
    int coloured = 0, compared = 0;
    for (int y = 4; y < image.height; y += 16)
      for (int x = 4; x < image.width; x += 16) {
        bool dark = true;  // no light here nor at the band's filtered edge
        for (double dx : {-4.0, 0.0, 4.0}) dark = dark && in.Light({x + 0.5 + dx, y + 0.5}) == Rgb{0, 0, 0};
        if (!dark) continue;
        const Rgb c = At(image, x, y);
        ++compared;
        if (std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) > 6) {
          ++coloured;
          if (grey && coloured <= 5)
            ADD_FAILURE() << "coloured at " << x << "," << y << ": " << c[0] << " " << c[1] << " " << c[2];
        }
      }
    ASSERT_GT(compared, 1000);
    if (grey) {
      EXPECT_EQ(coloured, 0);
    } else {
      EXPECT_GT(coloured, compared / 2);
    }
  }
}

// The example's package with its second keypoint file gone: the load fails, with code 1 for the host.
TEST_F(PhotoTemplateExample, AMissingKeypointFileFailsTheLoadAndIsReportedToTheHost) {
  const fs::path package = dir / "package";
  fs::create_directories(package / "keypoints");
  fs::copy_file(kExample / "config.json", package / "config.json");
  fs::copy_file(kExample / "keypoints/720_1280_1.txt", package / "keypoints/720_1280_1.txt");
  const std::string out = dir / "out";
  EXPECT_NE(Render(package, kExample / "host.txt", out), 0);
  const std::string err = Read(dir / "err.txt");
  EXPECT_NE(err.find("quillmeremanager: the photo template does not load"), std::string::npos) << err;
  EXPECT_NE(Read(fs::path(out) / "render.log").find("keypoints/720_1280_2.txt do not exist!"),
            std::string::npos);
  EXPECT_NE(Read(fs::path(out) / "host.log").find("error report 1"), std::string::npos);
}

}  // namespace
}  // namespace glimmora::host
