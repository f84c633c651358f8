// examples/photoupload rendered over examples/recordings/face-talk (40 frames) with its host file: the
// photo asked for at the load is answered at frame 3 with picked.png, one finger drags the sticker
// from (270, 160) to (180, 400) over frames 5 to 15, a twist turns it by 20 degrees at frame 17 and
// 20 more at frame 18, and the package loads anew at frame 20. Every expectation follows from the
// materials' formulas and the sizes given:
// - the background repeats the published picture at its own pixel size: at output pixel (x, y) the
//   picture's pixel fract(((x, y) + 0.5) / (360, 640) * (360 / W, 640 / H)) * (W, H) for its size
//   W x H (sampled away from the picture's colour edges, where the one-pixel blur cross mixes them);
//   the blank picture (comm:documents/texture/material/blank.jpg) until frame 3;
// - the sticker quad (64 x 64, so _TexAspect 1) is drawn with its corners at R S (x, y) + 2 t in view
//   units for its node's turn R, scale S = 0.2 and position t; a drag moves t by half the finger's
//   difference in view units, so the drawn centre follows the finger pixel for pixel;
// - after the reload the sticker keeps its place and turn and the background the picked picture.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "behaviors/support/host_render.h"
#include "platform/gpu/image.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::behaviors::testing {
namespace {

using Colour = std::array<int, 3>;
constexpr int kFrames = 40;
constexpr double kPi = 3.14159265358979323846;
constexpr double kStickerHalf = 0.2;  // the node's scale: the quad's half size in view units
constexpr Colour kMagenta{230, 30, 200}, kWhite{255, 255, 255};

Colour At(const gpu::Image& image, int x, int y) {
  const std::uint8_t* p = image.at(x, y);
  return {p[0], p[1], p[2]};
}

int Difference(const Colour& a, const Colour& b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// The finger's pixel at output frame k of the drag (the host file's moves), and the sticker's drawn
// centre: at the press point before the drag, then under the finger.
struct Pixel {
  double x, y;
};
Pixel StickerCentre(int k) {
  if (k <= 5) return {270, 160};
  const int step = std::min(k, 15) - 5;
  return {270.0 - 9.0 * step, 160.0 + 24.0 * step};
}
double StickerTurnDegrees(int k) {
  return k < 17 ? 0.0 : k == 17 ? 20.0 : 40.0;
}

// Whether an output pixel lies inside the sticker (true), outside it (false) or too near its edge to
// tell (nothing), from the quad's corners R S (x, y) + 2 t.
std::optional<bool> InsideSticker(int k, int px, int py) {
  const Pixel c = StickerCentre(k);
  const double vx = (px + 0.5 - c.x) / (kOutputWidth / 2.0), vy = -(py + 0.5 - c.y) / (kOutputHeight / 2.0);
  const double a = -StickerTurnDegrees(k) * kPi / 180.0;
  const double lx = (std::cos(a) * vx - std::sin(a) * vy) / kStickerHalf;
  const double ly = (std::sin(a) * vx + std::cos(a) * vy) / kStickerHalf;
  const double reach = std::max(std::abs(lx), std::abs(ly));
  if (reach < 0.85) return true;
  if (reach > 1.15) return false;
  return std::nullopt;
}

bool NearFlash(int px, int py) {
  return px < 60 && py < 90;  // the flash square: view (-0.8, 0.85), half size 0.1
}

// The background's colour at an output pixel: the picture tiled at its own size, or nothing near an
// edge between its colours.
std::optional<Colour> Tiled(const gpu::Image& picture, int px, int py) {
  const double u = (px + 0.5) / kOutputWidth * kOutputWidth / picture.width;
  const double v = (py + 0.5) / kOutputHeight * kOutputHeight / picture.height;
  const double sx = (u - std::floor(u)) * picture.width, sy = (v - std::floor(v)) * picture.height;
  const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
  const Colour here = At(picture, ix, iy);
  for (const auto& [dx, dy] : {std::pair{-2, 0}, {2, 0}, {0, -2}, {0, 2}}) {
    const int nx = (ix + dx + picture.width) % picture.width,
              ny = (iy + dy + picture.height) % picture.height;
    if (Difference(At(picture, nx, ny), here) > 2) return std::nullopt;
  }
  return here;
}

class PhotoUploadExample : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!glimmora::testing::SharedDeviceIfAny()) return;
    dir = new glimmora::testing::TempDir();
    RenderPackage(kExamples + "/photoupload", kExamples + "/recordings/face-talk", *dir / "out",
                  "--host '" + kExamples + "/photoupload/host.txt'");
    frames = new std::vector<gpu::Image>(RenderedFrames(*dir / "out"));
  }
  static void TearDownTestSuite() {
    delete frames;
    delete dir;
    frames = nullptr;
    dir = nullptr;
  }
  void SetUp() override {
    GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(),
                              "the photo upload example's pixels are");
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->size(), static_cast<std::size_t>(kFrames));
  }
  static const gpu::Image& Frame(int k) { return (*frames)[static_cast<std::size_t>(k)]; }
  static gpu::Image Picture(const std::string& path) {
    std::optional<gpu::Image> image = gpu::LoadImageFile(path, 4);
    EXPECT_TRUE(image) << path;
    return image.value_or(gpu::MakeImage(1, 1, 4));
  }

  static glimmora::testing::TempDir* dir;
  static std::vector<gpu::Image>* frames;
};
glimmora::testing::TempDir* PhotoUploadExample::dir = nullptr;
std::vector<gpu::Image>* PhotoUploadExample::frames = nullptr;

TEST_F(PhotoUploadExample, TheBackgroundIsTheBlankPictureUntilThePickThenThePickTiled) {
  const gpu::Image blank =
      Picture(std::string(GLIMMORA_RESOURCE_DIR) + "/documents/texture/material/blank.jpg");
  const gpu::Image picked = Picture(kExamples + "/photoupload/picked.png");
  for (int k = 0; k < kFrames; ++k) {
    SCOPED_TRACE("output frame " + std::to_string(k));
    const gpu::Image& shown = k < 3 ? blank : picked;
    int checked = 0, wrong = 0;
    for (int py = 4; py < kOutputHeight; py += 23)
      for (int px = 3; px < kOutputWidth; px += 17) {
        if (NearFlash(px, py) || InsideSticker(k, px, py) != std::optional<bool>(false)) continue;
        const std::optional<Colour> expected = Tiled(shown, px, py);
        if (!expected) continue;
        ++checked;
        wrong += Difference(At(Frame(k), px, py), *expected) > 6;
      }
    EXPECT_GT(checked, 200);
    EXPECT_EQ(wrong, 0) << "of " << checked << " background pixels";
  }
}

TEST_F(PhotoUploadExample, TheStickerFollowsTheFingerTurnsAndKeepsBothAcrossTheReload) {
  for (int k = 0; k < kFrames; ++k) {
    SCOPED_TRACE("output frame " + std::to_string(k));
    const Pixel c = StickerCentre(k);
    int inside = 0, outside = 0, wrong = 0;
    for (int dy = -110; dy <= 110; dy += 5)
      for (int dx = -70; dx <= 70; dx += 5) {
        const int px = static_cast<int>(c.x) + dx, py = static_cast<int>(c.y) + dy;
        if (px < 0 || py < 0 || px >= kOutputWidth || py >= kOutputHeight) continue;
        const std::optional<bool> in = InsideSticker(k, px, py);
        if (!in) continue;
        const bool magenta = Difference(At(Frame(k), px, py), kMagenta) <= 6;
        (*in ? inside : outside) += 1;
        wrong += magenta != *in;
      }
    EXPECT_GT(inside, 50);
    EXPECT_GT(outside, 100);
    EXPECT_EQ(wrong, 0) << "of " << inside + outside << " pixels around the sticker";
  }
  // The spot the sticker started from is background once it has been dragged away.
  EXPECT_GT(Difference(At(Frame(19), 270, 160), kMagenta), 40);
  EXPECT_GT(Difference(At(Frame(30), 270, 160), kMagenta), 40);
}

TEST_F(PhotoUploadExample, EachPictureThatArrivesFlashesTheSquare) {
  const auto flashed = [](int k) { return Difference(At(Frame(k), 36, 48), kWhite) <= 3; };
  // Before the pick the blank background is white too: the flash shows against the picked picture.
  EXPECT_TRUE(flashed(3)) << "the pick arrives";
  for (int k = 8; k < 24; ++k) EXPECT_FALSE(flashed(k)) << "frame " << k;
  EXPECT_TRUE(flashed(24)) << "the answer to the reload's request";
  for (int k = 30; k < kFrames; ++k) EXPECT_FALSE(flashed(k)) << "frame " << k;
}

}  // namespace
}  // namespace glimmora::behaviors::testing
