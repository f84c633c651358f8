// A stylish filter package of the shipped texture filter script (statictexmain) lays a package
// picture over the camera picture through the blend effects, upright: a picture of four coloured
// quarters comes out quarter for quarter where the picture has them, each pixel the blend formula
// of docs/formats.md ("Blend modes") of the camera colour and the quarter's colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "glimmora/glimmora.h"
#include "host_view.h"
#include "platform/gpu/image.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora {
namespace {

using Colour = std::array<double, 3>;  // 0..255

// Even, so the halves split exactly: each quarter of the layer is 16 by 16 pixels.
constexpr int kSize = 32;
// Channels are whole numbers held as doubles, so the casts to bytes lose nothing and the divisions
// by 255 stay fractional.
constexpr Colour kCamera{90, 140, 200};
// The layer's quarters, its top row first.
constexpr Colour kTopLeft{230, 30, 30}, kTopRight{30, 220, 60}, kBottomLeft{40, 50, 240},
    kBottomRight{250, 240, 20};

gpu::Image Quarters() {
  gpu::Image image = gpu::MakeImage(kSize, kSize, 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const Colour& c = y < kSize / 2 ? (x < kSize / 2 ? kTopLeft : kTopRight)
                                      : (x < kSize / 2 ? kBottomLeft : kBottomRight);
      std::uint8_t* p = image.at(x, y);
      for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(c[k]);
      p[3] = 255;
    }
  return image;
}

// An absent answer and an empty one both become a default EntryValue, so a comparison with true
// fails instead of reading a missing element.
EntryValue First(const std::optional<EntryValues>& answer) {
  return answer && !answer->empty() ? answer->front() : EntryValue();
}

class TextureFilterPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves both pointers null; TearDown still runs then, and resetting a null
    // pointer does nothing.
    GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the texture filter's pixels");
    // The recording holds a single picture of one colour, written before the runtime is pointed at
    // its folder. Every camera pixel is therefore equal, and only the layer's orientation can make
    // the quarters differ.
    std::filesystem::create_directories(dir.path() / "frames");
    ASSERT_TRUE(gpu::WritePng(
        dir / "frames/a.png",
        testing::Solid(kSize, kSize, static_cast<std::uint8_t>(kCamera[0]),
                       static_cast<std::uint8_t>(kCamera[1]), static_cast<std::uint8_t>(kCamera[2]))));
    effects = std::make_unique<Glimmora>(HostOptions{.graphics = Graphics::Headless,
                                                     .width = kSize,
                                                     .height = kSize,
                                                     .waitForLoads = true,
                                                     .detection = DesktopDetection::Recorded,
                                                     .recording = {.frames = dir / "frames", .points = ""},
                                                     .log = [](LogLevel, std::string_view) {}});
    ASSERT_TRUE(effects->Draws());
    view = std::make_unique<testing::HostView>(kSize, kSize);
    ASSERT_TRUE(effects->Initialize());
    ASSERT_TRUE(effects->AttachRenderTarget(view->framebuffer, view->texture));
    effects->Settle();
  }
  void TearDown() override {
    // The view goes before the runtime, the reverse of the order in which SetUp made them.
    view.reset();
    effects.reset();
  }
  // A filter package of one effect over the layer picture; answers its config path.
  std::string Package(const std::string& name, const std::string& effect) {
    const std::string folder = dir / name;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(gpu::WritePng(folder + "/layer.png", Quarters()));
    // The temporary stream closes at the end of this statement, so the config is complete on disk
    // before its path is returned.
    std::ofstream(folder + "/config.json")
        << R"({"posteffectfilter": {"script": "scrs:posteffect_filter/statictexmain", "config": {"posteffect": [)"
        << effect << "]}}}";
    return folder + "/config.json";
  }
  // Runs one package from load to unload, so the next case starts with its predecessor unloaded.
  // The picture is read while the filter still shows.
  Pixels Shown(const std::string& config) {
    EXPECT_EQ(First(effects->Call("LoadStylishFilter", {config})), EntryValue(true));
    effects->Settle();
    EXPECT_EQ(First(effects->Call("SetShowStylishFilter", {true})), EntryValue(true));
    for (int i = 0; i < 2; ++i) effects->Frame();
    std::optional<Pixels> pixels = effects->ReadPixels();
    EXPECT_TRUE(pixels);
    EXPECT_EQ(First(effects->Call("UnloadStylishFilter")), EntryValue(true));
    // A failed read answers an empty picture; the caller checks the width before it indexes any
    // pixel.
    return pixels ? *pixels : Pixels{};
  }

  testing::TempDir dir;
  std::unique_ptr<Glimmora> effects;
  std::unique_ptr<testing::HostView> view;
};

TEST_F(TextureFilterPixels, EachBlendLaysThePackagePictureUprightByItsFormula) {
  using Formula = std::function<double(double s, double b)>;  // channels in 0..1
  // In a formula s is the camera's channel and b the layer's; opacity then mixes the result with
  // the camera.
  struct Case {
    const char* effect;
    Formula formula;
    double opacity;
  };
  const Formula normal = [](double, double b) { return b; };
  const Formula multiply = [](double s, double b) { return s * b; };
  // Clamped as a byte channel would be: red 90 + 230 is 320 and comes out as 255.
  const Formula add = [](double s, double b) { return std::min(s + b, 1.0); };
  const Formula screen = [](double s, double b) { return 1 - (1 - s) * (1 - b); };
  // Opacity is 1 wherever the effect's JSON names none; only the Multiply case sets it.
  const Case cases[] = {
      {R"({"blendlayer": {"BlendTex": "ress:layer.png", "BlendMode": "Normal"}})", normal, 1.0},
      {R"({"blendlayer": {"BlendTex": "ress:layer.png", "BlendMode": "Multiply", "BlendOpacity": 0.5}})",
       multiply, 0.5},
      {R"({"blendlayer_alpha": {"BlendTex": "ress:layer.png", "BlendMode": "Screen"}})", screen, 1.0},
      {R"({"blend_normal": {"blendtex": "ress:layer.png"}})", normal, 1.0},
      {R"({"blend_add": {"blendtex": "ress:layer.png"}})", add, 1.0},
      {R"({"blend_screen": {"blendtex": "ress:layer.png"}})", screen, 1.0},
  };
  // Gives each case a folder of its own, filter1, filter2 and so on, so no package overwrites
  // another's picture or config.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    const Pixels pixels = Shown(Package("filter" + std::to_string(++n), c.effect));
    ASSERT_EQ(pixels.width, kSize);
    // 8 and 24, the middles of the halves, well away from the seams where neighbouring quarters
    // could blend.
    const int a = kSize / 4, b = kSize * 3 / 4;
    for (const auto& [x, y, layer] : {std::tuple{a, a, kTopLeft}, std::tuple{b, a, kTopRight},
                                      std::tuple{a, b, kBottomLeft}, std::tuple{b, b, kBottomRight}}) {
      // Four bytes a pixel, rows from the top: (24, 8) starts at byte (8 x 32 + 24) x 4 = 1120.
      const std::uint8_t* p = &pixels.rgba[(static_cast<std::size_t>(y) * pixels.width + x) * 4];
      for (int k = 0; k < 3; ++k) {
        const double s = kCamera[k] / 255, l = layer[k] / 255;
        // For Multiply at 0.5 over the top-left quarter, red gives 90 x 230 / 255 = 81.2, and
        // halfway from 90 to that is 85.6.
        const double expected = 255 * (s + (c.formula(s, l) - s) * c.opacity);
        // The tolerance of 3 steps in 255 leaves room for rounding to bytes.
        EXPECT_NEAR(p[k], expected, 3) << "at " << x << "," << y << " channel " << k;
      }
    }
  }
}

}  // namespace
}  // namespace glimmora
