// The hair render target's passes on the GPU device, drawn through the render queue into a host's
// target: a picture of four coloured quarters (so that any flip shows), a hair mask over a rectangle
// of its top-left quarter, and a target colour laid over the whole view at the bounding-box pass.
// Inside the mask and the rectangle the hair takes the colour the change-colour formula predicts
// (tests/sticker/support/hair_colour_formula.h); everywhere else the picture keeps its pixels.
#include <gtest/gtest.h>

#include <string>

#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "render/defaults/defined.h"
#include "render/nodes/parameter_slots.h"
#include "render/nodes/view_quad.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/haircolor/hair_render_target.h"
#include "sticker/support/hair_colour_formula.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker {
namespace {

using testing::HairColourSettings;
using testing::Rgb;

constexpr int kWidth = 64, kHeight = 48;
// The quarters of the picture: top left (the hair's), top right, bottom left, bottom right.
const std::uint8_t kQuarters[4][3] = {{90, 60, 40}, {40, 90, 150}, {230, 190, 160}, {120, 140, 60}};
// The mask's rectangle, pixels from the top left, end excluded.
constexpr int kMaskLeft = 6, kMaskTop = 5, kMaskRight = 28, kMaskBottom = 20;
const Rgb kTarget = {200 / 255.0, 60 / 255.0, 150 / 255.0};

tamrixcore::TexturePtr Texture(const gpu::Image& image) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, maths::vector2(image.width, image.height), image.pixels));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

gpu::Image Quarters() {
  gpu::Image image = ::glimmora::testing::Solid(kWidth, kHeight, 0, 0, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* c = kQuarters[(y < kHeight / 2 ? 0 : 2) + (x < kWidth / 2 ? 0 : 1)];
      std::copy(c, c + 3, image.at(x, y));
    }
  return image;
}

// The quarters, with the hair's quarter split at x = 16 into two colours.
gpu::Image SplitHair() {
  gpu::Image image = Quarters();
  for (int y = 0; y < kHeight / 2; ++y)
    for (int x = 16; x < kWidth / 2; ++x) {
      const std::uint8_t lighter[3] = {150, 110, 80};
      std::copy(lighter, lighter + 3, image.at(x, y));
    }
  return image;
}

gpu::Image Mask() {
  gpu::Image image = ::glimmora::testing::Solid(kWidth, kHeight, 0, 0, 0);
  for (int y = kMaskTop; y < kMaskBottom; ++y)
    for (int x = kMaskLeft; x < kMaskRight; ++x) std::fill(image.at(x, y), image.at(x, y) + 3, 255);
  return image;
}

// A look-up table of 16 x 16 x 16 colours (four blue tiles to a row) of a linear function, which the
// pass's interpolation gives back exactly.
gpu::Image LookUpTable(const std::function<Rgb(const Rgb&)>& function) {
  gpu::Image image = ::glimmora::testing::Solid(64, 64, 0, 0, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const Rgb in = {(x % 16) / 15.0, (y % 16) / 15.0, ((y / 16) * 4 + x / 16) / 15.0};
      const std::array<int, 3> out = testing::Bytes(function(in));
      for (int c = 0; c < 3; ++c) image.at(x, y)[c] = static_cast<std::uint8_t>(out[c]);
    }
  return image;
}

class HairPassesPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    device = ::glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the hair passes' pixels are");
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    ASSERT_TRUE(runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({kWidth, kHeight}));
    main = std::make_shared<render::CameraNode>();
    main->CreateRealCameraProjection(0.01f, 20.0f);
    main->LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    main->Recalculate();
    queue.Initialize(main);
    ASSERT_TRUE(queue.Activate("Output"));
    host = ::glimmora::testing::EngineTarget(kWidth, kHeight);
    queue.SetOutputRenderTarget(host, host->GetAttachment(tamrixcore::TA_COLOR_0));
    picture = Texture(Quarters());
    pictureQuad = std::make_shared<render::QuadNode>();
    pictureQuad->CreateResource("comm:documents/material/imageblit_forward.material");
    render::PlaceToFillView(*pictureQuad, *main);
    pictureQuad->SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(picture));
    ASSERT_TRUE(queue.Prev(pictureQuad));
    target.Initialize(main);
    // The target colour over the whole view, where the colour box would lie.
    colourQuad = std::make_shared<render::QuadNode>();
    colourQuad->CreateResource("comm:documents/material/imageblit_forward.material");
    colourQuad->SetSequence(haircolordefined::hair_boundingbox_sequence);
    render::PlaceToFillView(*colourQuad, *target.head_boundingbox_camera);
    const std::array<int, 3> colour = testing::Bytes(kTarget);
    colourQuad->SetParameter(
        render::UniformSlot("TEXTURE_DIFFUSE"),
        value::Value(Texture(::glimmora::testing::Solid(4, 4, static_cast<std::uint8_t>(colour[0]),
                                                        static_cast<std::uint8_t>(colour[1]),
                                                        static_cast<std::uint8_t>(colour[2])))));
    mask = Texture(Mask());
  }
  void TearDown() override {
    if (!gpu) return;
    target.Clear();
    colourQuad->Destroy();
    pictureQuad->Destroy();
    gpu_engine::GpuRenderDevice::Uninstall();
  }

  // One frame of the passes with the settings; the rectangle in picture coordinates (y up).
  gpu::Image Draw(const HairColourSettings& k, float sharpen, const maths::vector2& low,
                  const maths::vector2& high) {
    Prepare(k, sharpen);
    gpu::Image out = Frame(low, high);
    target.Clear();
    return out;
  }
  // The package's quads with the settings, enabled and active.
  void Prepare(const HairColourSettings& k, float sharpen) {
    target.CreateQuad(std::string(k.softLight ? haircolordefined::changecolor_material_2
                                              : haircolordefined::changecolor_material));
    if (k.lookUp) {
      const std::string file = folder / "lut.png";
      EXPECT_TRUE(gpu::WritePng(file, LookUpTable(k.lookUp)));
      target.SetLuttable(file);
    } else {
      const std::string file = folder / "identity.png";
      EXPECT_TRUE(gpu::WritePng(file, LookUpTable([](const Rgb& c) { return c; })));
      target.SetLuttable(file);
    }
    target.SetSharpStregth(sharpen);
    target.SetBrightness(k.brightness);
    target.SetBrightnessRange(k.highlight, k.midTone, k.shadow);
    const auto& b = k.brightnessCurve;
    target.SetBrightnessCurveCoef(b[0], b[1], b[2], b[3]);
    const auto& s = k.saturationCurve;
    target.SetSaturationCurveCoef(s[0], s[1], s[2], s[3]);
    target.Enable();
    target.Active();
  }
  // A frame of the prepared passes over the mask and the picture as they are now.
  gpu::Image Frame(const maths::vector2& low, const maths::vector2& high) {
    target.Update(mask, picture, low, high);
    target.SetShow(true);
    runtime::Current().Get<tamrixcore::Engine>().GetFramework().Draw();
    EXPECT_TRUE(gpu->LastFrameDrawn());
    return device->ReadPixels(gpu->TargetOf(*host)).value_or(gpu::Image{});
  }

  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  std::shared_ptr<render::CameraNode> main;
  render::RenderQueue& queue = runtime::Current().Get<render::RenderQueue>();
  hairtarget& target = runtime::Current().Get<hairtarget>();
  tamrixcore::RenderTargetPtr host;
  tamrixcore::TexturePtr picture, mask;
  std::shared_ptr<render::QuadNode> pictureQuad, colourQuad;
  ::glimmora::testing::TempDir folder;
};

TEST_F(HairPassesPixels, TheMaskedHairTakesThePredictedColourAndEveryOtherPixelStays) {
  struct Case {
    const char* name;
    HairColourSettings settings;
  };
  HairColourSettings brighter;
  brighter.brightness = 1.6;
  HairColourSettings levels;
  levels.shadow = 0.1;
  levels.midTone = 0.3;
  levels.highlight = 0.6;
  levels.brightnessCurve = {0, 0.5, 0.5, 0.05};
  HairColourSettings soft;
  soft.softLight = true;
  soft.brightness = 1.8;
  HairColourSettings desaturated;
  desaturated.brightness = 2.0;
  desaturated.saturationCurve = {0, 0, 0.4, 0};
  HairColourSettings inverted;
  inverted.brightness = 1.4;
  inverted.lookUp = [](const Rgb& c) { return Rgb{1 - c[0], 1 - c[1], 1 - c[2]}; };
  const Case cases[] = {{"the defaults", {}},
                        {"brighter", brighter},
                        {"levels and a brightness curve", levels},
                        {"soft light", soft},
                        {"a saturation curve", desaturated},
                        {"an inverting look-up table", inverted}};
  // The rectangle keeps the left of the mask: picture coordinates x to 0.3 (19.2 pixels), y up.
  const maths::vector2 low(0.0f, 0.5f), high(0.3f, 1.0f);
  const gpu::Image input = Quarters();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const gpu::Image out = Draw(c.settings, 0.6f, low, high);
    ASSERT_EQ(out.width, kWidth);
    ASSERT_EQ(out.height, kHeight);
    const std::array<int, 3> hair =
        testing::Bytes(testing::RecolouredHair(testing::Unit(kQuarters[0]), kTarget, c.settings));
    int recoloured = 0, kept = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
        const bool nearEdge = near(x, kMaskLeft) || near(x, kMaskRight) || near(y, kMaskTop) ||
                              near(y, kMaskBottom) || near(x, 19) || near(x, kWidth / 2) ||
                              near(y, kHeight / 2);
        if (nearEdge) continue;
        const bool inHair = x >= kMaskLeft && x < kMaskRight && y >= kMaskTop && y < kMaskBottom && x < 19;
        const std::uint8_t* seen = out.at(x, y);
        for (int ch = 0; ch < 3; ++ch) {
          const int expected = inHair ? hair[ch] : input.at(x, y)[ch];
          ASSERT_NEAR(seen[ch], expected, 3)
              << (inHair ? "hair" : "picture") << " at " << x << "," << y << " channel " << ch;
        }
        ++(inHair ? recoloured : kept);
      }
    EXPECT_GT(recoloured, 60);
    EXPECT_GT(kept, 1000);
  }
}

// The sharpen step adds SHARPEN_STRENGTH times the 4-neighbour Laplacian of the recoloured picture:
// predicted from the picture drawn without sharpening, across an edge in the hair.
TEST_F(HairPassesPixels, TheSharpenStrengthScalesTheRecolouredPicturesLaplacian) {
  picture = Texture(SplitHair());
  pictureQuad->SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(picture));
  const maths::vector2 low(0.0f), high(1.0f);
  HairColourSettings k;
  k.brightness = 1.5;
  const gpu::Image flat = Draw(k, 0.0f, low, high), sharp = Draw(k, 1.0f, low, high);
  ASSERT_EQ(sharp.width, kWidth);
  const int y = (kMaskTop + kMaskBottom) / 2;  // rows around it are alike: only x varies
  int changed = 0;
  for (int x = kMaskLeft + 3; x < kMaskRight - 3; ++x)
    for (int ch = 0; ch < 3; ++ch) {
      const int c = flat.at(x, y)[ch], left = flat.at(x - 1, y)[ch], right = flat.at(x + 1, y)[ch];
      const int expected = std::clamp(c + (2 * c - left - right), 0, 255);
      ASSERT_NEAR(sharp.at(x, y)[ch], expected, 3) << "at " << x << " channel " << ch;
      changed += expected != c ? 1 : 0;
    }
  EXPECT_GT(changed, 3) << "the edge is sharpened";
}

// A picture whose every pixel differs from its neighbours, so that the denoise and the sharpen show.
gpu::Image Busy() {
  gpu::Image image = ::glimmora::testing::Solid(kWidth, kHeight, 0, 0, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = image.at(x, y);
      p[0] = static_cast<std::uint8_t>((x * 37 + y * 11) % 200 + 30);
      p[1] = static_cast<std::uint8_t>((x * 13 + y * 29) % 180 + 40);
      p[2] = static_cast<std::uint8_t>(((x ^ y) * 23) % 220 + 20);
    }
  return image;
}

// A mask of w x h texels lit (255) over the rectangles (left, top, right, bottom; end excluded).
gpu::Image MaskOf(int w, int h, std::initializer_list<std::array<int, 4>> rectangles) {
  gpu::Image image = ::glimmora::testing::Solid(w, h, 0, 0, 0);
  for (const auto& r : rectangles)
    for (int y = r[1]; y < r[3]; ++y)
      for (int x = r[0]; x < r[2]; ++x) std::fill(image.at(x, y), image.at(x, y) + 3, 255);
  return image;
}

int LargestDifference(const gpu::Image& a, const gpu::Image& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return 256;
  int largest = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    largest = std::max(largest, std::abs(int{a.pixels[i]} - int{b.pixels[i]}));
  return largest;
}

// The passes draw over the mask's box alone: every pixel of the frame, edges included, is what the
// passes drawn over the whole view give, wherever the mask lies and whatever its size.
TEST_F(HairPassesPixels, DrawingOverTheMasksBoxGivesTheFrameTheWholeViewGives) {
  struct Case {
    const char* name;
    gpu::Image mask;
  };
  const Case cases[] = {
      {"a rectangle inside the view", MaskOf(kWidth, kHeight, {{6, 5, 28, 20}})},
      {"against the left and top edges", MaskOf(kWidth, kHeight, {{0, 0, 10, 8}})},
      {"the bottom right corner", MaskOf(kWidth, kHeight, {{50, 40, 64, 48}})},
      {"one texel", MaskOf(kWidth, kHeight, {{30, 30, 31, 31}})},
      {"two apart", MaskOf(kWidth, kHeight, {{2, 2, 5, 5}, {50, 30, 60, 44}})},
      // Drawn in bands of rows, each as wide as its part of the stroke.
      {"a slanted stroke", MaskOf(kWidth, kHeight,
                                  {{4, 2, 12, 8},
                                   {12, 8, 20, 14},
                                   {20, 14, 28, 20},
                                   {28, 20, 36, 26},
                                   {36, 26, 44, 32},
                                   {44, 32, 52, 38},
                                   {52, 38, 60, 44}})},
      {"a ring",
       MaskOf(kWidth, kHeight, {{10, 8, 54, 12}, {10, 36, 54, 40}, {10, 12, 14, 36}, {50, 12, 54, 36}})},
      {"a mask a quarter of the view's size", MaskOf(16, 12, {{3, 2, 7, 5}})},
      {"nothing lit", MaskOf(kWidth, kHeight, {})},
  };
  picture = Texture(Busy());
  pictureQuad->SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(picture));
  HairColourSettings k;
  k.brightness = 1.5;
  const gpu::Image input = Busy();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mask = Texture(c.mask);
    target.limitToHair = false;
    const gpu::Image whole = Draw(k, 1.0f, maths::vector2(0.0f), maths::vector2(1.0f));
    target.limitToHair = true;
    const gpu::Image limited = Draw(k, 1.0f, maths::vector2(0.0f), maths::vector2(1.0f));
    ASSERT_EQ(limited.width, kWidth);
    EXPECT_LE(LargestDifference(limited, whole), 1);
    const bool lit = c.mask.pixels != MaskOf(c.mask.width, c.mask.height, {}).pixels;
    EXPECT_EQ(LargestDifference(limited, input) > 8, lit) << "the hair is recoloured where the mask is lit";
  }
}

// A mask changed in place between frames moves the part drawn with it.
TEST_F(HairPassesPixels, AMaskChangedInPlaceMovesThePartDrawn) {
  picture = Texture(Busy());
  pictureQuad->SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(picture));
  HairColourSettings k;
  k.brightness = 1.5;
  const gpu::Image left = MaskOf(kWidth, kHeight, {{2, 4, 20, 30}}),
                   right = MaskOf(kWidth, kHeight, {{40, 10, 62, 44}});
  mask = Texture(left);
  Prepare(k, 1.0f);
  Frame(maths::vector2(0.0f), maths::vector2(1.0f));
  ASSERT_TRUE(mask->ChangeTextureBuffer(maths::vector2(kWidth, kHeight), right.pixels));
  const gpu::Image moved = Frame(maths::vector2(0.0f), maths::vector2(1.0f));
  target.Clear();
  mask = Texture(right);
  target.limitToHair = false;
  const gpu::Image whole = Draw(k, 1.0f, maths::vector2(0.0f), maths::vector2(1.0f));
  target.limitToHair = true;
  EXPECT_LE(LargestDifference(moved, whole), 1);
}

// A mask whose shape changes in place within the same box (a ring filled in): the part drawn follows
// the shape, not only the box.
TEST_F(HairPassesPixels, AMaskReshapedWithinItsBoxDrawsItsNewShape) {
  picture = Texture(Busy());
  pictureQuad->SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(picture));
  HairColourSettings k;
  k.brightness = 1.5;
  const gpu::Image ring =
      MaskOf(kWidth, kHeight, {{10, 8, 54, 12}, {10, 36, 54, 40}, {10, 12, 14, 36}, {50, 12, 54, 36}});
  const gpu::Image filled = MaskOf(kWidth, kHeight, {{10, 8, 54, 40}});
  mask = Texture(ring);
  Prepare(k, 1.0f);
  Frame(maths::vector2(0.0f), maths::vector2(1.0f));
  ASSERT_TRUE(mask->ChangeTextureBuffer(maths::vector2(kWidth, kHeight), filled.pixels));
  gpu::Image reshaped = Frame(maths::vector2(0.0f), maths::vector2(1.0f));
  target.Clear();
  mask = Texture(filled);
  target.limitToHair = false;
  const gpu::Image whole = Draw(k, 1.0f, maths::vector2(0.0f), maths::vector2(1.0f));
  target.limitToHair = true;
  EXPECT_LE(LargestDifference(reshaped, whole), 1);
  // The ring's middle is recoloured.
  gpu::Image input = Busy();
  int middle = 0;
  for (int c = 0; c < 3; ++c)
    middle = std::max(middle, std::abs(reshaped.at(32, 24)[c] - input.at(32, 24)[c]));
  EXPECT_GT(middle, 8);
}

}  // namespace
}  // namespace glimmora::sticker
