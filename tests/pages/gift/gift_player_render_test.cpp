// examples/gift played by the desktop host as a phone's gift page drives it (`glimmora render --entry
// main_gift --platform android --host examples/gift/host.txt`): the gift's output camera draws into
// the host's target, which the host reads as its frames. The example's quads (tools/authoring/
// gift_package.py) lie where that camera, orthographic and two units wide and high, projects them;
// the capture camera, half a unit wide and high, looks at "avatar_1" from its avatar pose.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "platform/gpu/image.h"
#include "testing/gpu_device.h"
#include "testing/host_run.h"
#include "testing/temp_dir.h"

namespace glimmora::pages::gift {
namespace {

using Rgba = std::array<int, 4>;

// The host's view, the size the gift's configuration gives its cameras (PreviewSize and PlaySize).
constexpr int kWidth = 720, kHeight = 1280;
constexpr int kCaptureSide = 200;
constexpr double kCaptureView = 0.5, kAvatarHalf = 0.2;
// The colours of the example and of the host's calls.
const Rgba kBlue{0, 0, 255, 255};            // SetAttribute('ribbon', 'FF0000FF'): AARRGGBB
const Rgba kAnchorLeft{240, 140, 20, 255};   // anchor.png, its left half
const Rgba kAnchorRight{20, 160, 170, 255};  // and its right half
const Rgba kPlay{230, 180, 40, 255};
const Rgba kBadge{200, 40, 200, 255};

::testing::AssertionResult Shows(const Rgba& seen, const Rgba& expected, int tolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(seen[i] - expected[i]) > tolerance)
      return ::testing::AssertionFailure()
             << "seen (" << seen[0] << ", " << seen[1] << ", " << seen[2] << "), expected (" << expected[0]
             << ", " << expected[1] << ", " << expected[2] << ")";
  return ::testing::AssertionSuccess();
}

class GiftPlayerRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!glimmora::testing::SharedDeviceIfAny()) return;
    dir_ = new glimmora::testing::TempDir;
    run_ = new glimmora::testing::HostRun(glimmora::testing::RunShell(
        std::string("cd '") + GLIMMORA_EXAMPLES_DIR + "/..' && '" + GLIMMORA_HOST +
            "' render --entry main_gift --platform android --host examples/gift/host.txt --count 18 --out '" +
            (*dir_ / "out") + "' >/dev/null",
        *dir_ / "stderr.txt"));
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the gift player's frames");
    ASSERT_TRUE(run_);
    ASSERT_EQ(run_->status, 0) << run_->err;
  }
  static std::optional<gpu::Image> Picture(const std::string& name) {
    return gpu::LoadImageFile(dir_->path().string() + "/out/" + name);
  }
  static std::optional<gpu::Image> Frame(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame%04d.png", index);
    return Picture(name);
  }
  static Rgba At(const gpu::Image& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2], image.channels > 3 ? p[3] : 255};
  }
  // The pixel of a point of the output camera's plane (units, y up).
  static int PixelX(double x) { return static_cast<int>((x + 1) / 2 * kWidth); }
  static int PixelY(double y) { return static_cast<int>((1 - y) / 2 * kHeight); }
  static Rgba Seen(int frame, double x, double y) {
    const std::optional<gpu::Image> image = Frame(frame);
    EXPECT_TRUE(image) << frame;
    return image ? At(*image, PixelX(x), PixelY(y)) : Rgba{-1, -1, -1, -1};
  }

  static glimmora::testing::TempDir* dir_;
  static glimmora::testing::HostRun* run_;
};

glimmora::testing::TempDir* GiftPlayerRender::dir_ = nullptr;
glimmora::testing::HostRun* GiftPlayerRender::run_ = nullptr;

TEST_F(GiftPlayerRender, InPreviewTheRibbonIsBlueAndTheAnchorsPictureShowsOnTheFirstAvatar) {
  for (int frame : {1, 3}) {
    SCOPED_TRACE(frame);
    // The ribbon's two parts, "ribbon" at (0, -0.2) and "bow" at (0, -0.55).
    EXPECT_TRUE(Shows(Seen(frame, 0.0, -0.2), kBlue, 1));
    EXPECT_TRUE(Shows(Seen(frame, 0.3, -0.2), kBlue, 1));
    EXPECT_TRUE(Shows(Seen(frame, 0.0, -0.55), kBlue, 1));
    // "avatar_1" at (0, 0.5), 0.4 units wide: the picture's halves either side of its centre.
    EXPECT_TRUE(Shows(Seen(frame, -0.1, 0.5), kAnchorLeft, 3));
    EXPECT_TRUE(Shows(Seen(frame, 0.1, 0.5), kAnchorRight, 3));
    // "avatar2_1" and "avatar2_2" stay hidden with one picture given.
    EXPECT_EQ(Seen(frame, -0.45, 0.5)[3], 0) << "transparent where nothing is drawn";
    EXPECT_TRUE(Shows(Seen(frame, -0.8, 0.85), kBadge, 3));
  }
}

TEST_F(GiftPlayerRender, TheTurnAndTheZoomChangeTheModelAndTheResetBringsItBack) {
  // RotateGift(0, 0.6) at 4 turns the model about its vertical axis: the ribbon's half width 0.5
  // becomes 0.5 cos 0.6 (0.41); ZoomGift(1.5) at 6 scales it by 1.5 (0.62); ResetGift at 11.
  EXPECT_TRUE(Shows(Seen(3, 0.45, -0.2), kBlue, 1));
  EXPECT_EQ(Seen(5, 0.45, -0.2)[3], 0) << "narrower once turned";
  EXPECT_TRUE(Shows(Seen(7, 0.58, -0.2), kBlue, 1)) << "wider once zoomed";
  EXPECT_TRUE(Shows(Seen(7, 0.0, -0.3), kBlue, 1)) << "taller once zoomed";
  EXPECT_TRUE(Shows(Seen(11, 0.55, -0.2), kBlue, 1)) << "zoomed until the reset";
  EXPECT_EQ(Seen(12, 0.55, -0.2)[3], 0) << "the reset shows from the next frame";
}

TEST_F(GiftPlayerRender, TheCaptureIs200By200OnTheThirdFrameAndFramesTheAnchorsPicture) {
  const std::optional<gpu::Image> capture = Picture("capture_1.png");
  ASSERT_TRUE(capture);
  EXPECT_EQ(capture->width, kCaptureSide);
  EXPECT_EQ(capture->height, kCaptureSide);
  const std::string log = glimmora::testing::ReadText(dir_->path().string() + "/out/host.log");
  EXPECT_NE(log.find("frame 11: onCaptureCallback 200x200: capture_1.png"), std::string::npos)
      << "CaptureGift after frame 8's update; the third update after it: " << log;
  // The capture camera at the avatar pose looks at avatar_1's centre: the picture covers
  // kAvatarHalf / (kCaptureView / 2) of the capture either side of its centre.
  const int reach = static_cast<int>(kCaptureSide / 2 * kAvatarHalf / (kCaptureView / 2));
  const int centre = kCaptureSide / 2;
  EXPECT_TRUE(Shows(At(*capture, centre - reach / 2, centre), kAnchorLeft, 3));
  EXPECT_TRUE(Shows(At(*capture, centre + reach / 2, centre), kAnchorRight, 3));
  EXPECT_TRUE(Shows(At(*capture, centre - reach / 2, centre - reach + 4), kAnchorLeft, 3));
  EXPECT_FALSE(Shows(At(*capture, centre - reach - 6, centre), kAnchorLeft, 30)) << "beyond the picture";
}

TEST_F(GiftPlayerRender, PlayShowsThePlayRootAndTheBadgesBlueprintAnswersTheTouch) {
  EXPECT_TRUE(Shows(Seen(13, 0.0, 0.0), kPlay, 3));
  EXPECT_EQ(Seen(13, 0.0, 0.5)[3], 0) << "the preview root is off in play";
  EXPECT_TRUE(Shows(Seen(13, -0.8, 0.85), kBadge, 3)) << "before the touch";
  EXPECT_EQ(Seen(15, -0.8, 0.85)[3], 0) << "the touch press at 14 switched the badge off";
  EXPECT_TRUE(Shows(Seen(15, 0.0, 0.0), kPlay, 3));
}

// The ribbon recoloured and restored through the host's calls: white as authored (ribbon.material's
// _Color), green for "FF00FF00" from the next frame, white again for "".
TEST(GiftRibbonRender, TheRibbonTakesItsColourAndGetsItsAuthoredWhiteBack) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the gift player's frames");
  glimmora::testing::TempDir dir;
  const std::string host = dir.Write("ribbon.txt", "0: AddGift('" + std::string(GLIMMORA_EXAMPLES_DIR) +
                                                       "/gift/gift.json')\n"
                                                       "0: SetOutputTarget($FBO, $FBOTEX)\n"
                                                       "0: PreviewGift()\n"
                                                       "2: SetAttribute('ribbon', 'FF00FF00')\n"
                                                       "4: SetAttribute('ribbon', '')\n");
  const glimmora::testing::HostRun run = glimmora::testing::RunShell(
      std::string("'") + GLIMMORA_HOST + "' render --entry main_gift --platform android --host '" + host +
          "' --count 6 --out '" + (dir / "out") + "' >/dev/null",
      dir / "stderr.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  const Rgba white{255, 255, 255, 255}, green{0, 255, 0, 255};
  struct Case {
    int frame;
    Rgba colour;
  };
  for (const Case& c : {Case{1, white}, Case{2, white}, Case{3, green}, Case{4, green}, Case{5, white}}) {
    SCOPED_TRACE(c.frame);
    char name[32];
    std::snprintf(name, sizeof name, "/out/frame%04d.png", c.frame);
    const std::optional<gpu::Image> image = gpu::LoadImageFile(dir.path().string() + name);
    ASSERT_TRUE(image);
    for (const auto& [x, y] : {std::pair{0.0, -0.2}, std::pair{-0.4, -0.2}, std::pair{0.0, -0.55}}) {
      const std::uint8_t* p =
          image->at(static_cast<int>((x + 1) / 2 * kWidth), static_cast<int>((1 - y) / 2 * kHeight));
      EXPECT_TRUE(Shows({p[0], p[1], p[2], 255}, c.colour, 1)) << x << " " << y;
    }
  }
}

}  // namespace
}  // namespace glimmora::pages::gift
