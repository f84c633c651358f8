/*
 * Builds the stage the post-effect tests draw on and the pictures they compare with. SetUp resets
 * the engine, installs a GPU render device over DrawingDevice(), then makes a scene, a camera with
 * its own target and a quad showing picture_. A test attaches effects to that camera, calls
 * Frame() to draw and read the target back, and compares the result with picture_ or with an image
 * computed on the CPU. The table builders and Graded() share one float-to-byte conversion, so
 * tables and expected pictures round alike.
 */
#include "effect_fixture.h"

#include <algorithm>
#include <cmath>

#include "platform/gpu_engine/engine_resources.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/transform_component.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"

namespace glimmora::posteffect::testing {
namespace {

// Values outside 0..1 are clamped first because the cast couldn't hold them. lround takes halves
// away from zero, so 0.5 becomes 127.5 and then 128.
uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void Put(gpu::Image& image, int x, int y, maths::vector3 c) {
  uint8_t* p = image.at(x, y);
  p[0] = Byte(c.x);
  p[1] = Byte(c.y);
  p[2] = Byte(c.z);
  p[3] = 255;
}

int Slot(std::string_view name) {
  return runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
      tamrixcore::UNIFORM, name);
}

}  // namespace

maths::vector3 Identity(maths::vector3 c) {
  return c;
}

maths::vector3 SwapRedBlue(maths::vector3 c) {
  return {c.z, c.y, c.x};
}

// With n = 8 there are 64 levels and a side of 512. Texel (70, 130) lies in slice (130 / 64) * 8 +
// 70 / 64 = 17, so it holds the grade of red 6 / 63, green 2 / 63 and blue 17 / 63.
gpu::Image SquareTable(const Grade& grade, int n) {
  const int levels = n * n, side = n * levels;
  gpu::Image table = gpu::MakeImage(side, side, 4);
  const float top = static_cast<float>(levels - 1);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int slice = (y / levels) * n + x / levels;
      Put(table, x, y, grade({(x % levels) / top, (y % levels) / top, slice / top}));
    }
  return table;
}

// Here the colours run on row after row, and side * side equals levels cubed, so each one is
// graded once. With n = 8, texel (70, 130) is i = 130 * 512 + 70 = 66630, which gives r = 6, g =
// 17 and b = 16.
gpu::Image HaldTable(const Grade& grade, int n) {
  const int levels = n * n, side = n * levels;
  gpu::Image table = gpu::MakeImage(side, side, 4);
  const float top = static_cast<float>(levels - 1);
  for (int i = 0; i < side * side; ++i) {
    const int r = i % levels, g = (i / levels) % levels, b = i / (levels * levels);
    Put(table, i % side, i / side, grade({r / top, g / top, b / top}));
  }
  return table;
}

// Red runs within a slice, green down the rows and blue from slice to slice: with n = 16, x = 35
// gives red 3 / 15 and blue 2 / 15.
gpu::Image StripTable(const Grade& grade, int n) {
  gpu::Image table = gpu::MakeImage(n * n, n, 4);
  const float top = static_cast<float>(n - 1);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n * n; ++x) Put(table, x, y, grade({(x % n) / top, y / top, (x / n) / top}));
  return table;
}

gpu::Image Halves(const std::array<uint8_t, 3>& left, const std::array<uint8_t, 3>& right) {
  gpu::Image image = gpu::MakeImage(kSize, kSize, 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const auto& c = x < kSize / 2 ? left : right;
      std::copy(c.begin(), c.end(), image.at(x, y));
      image.at(x, y)[3] = 255;
    }
  return image;
}

// Red 100 and blue 200 under SwapRedBlue at amount 0.5 both come out as 150. Alpha comes out as
// 255 whatever the picture held.
gpu::Image Graded(const gpu::Image& picture, const Grade& grade, float amount) {
  gpu::Image out = picture;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = picture.at(x, y);
      const maths::vector3 c(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
      Put(out, x, y, c + (grade(c) - c) * amount);
    }
  return out;
}

// DrawingDevice() and Picture() are virtual, and googletest calls SetUp after the whole fixture is
// constructed, so an override may use members of the derived class.
void EffectTest::SetUp() {
  engine_.Reset();
  gpu_ = gpu_engine::GpuRenderDevice::Install(DrawingDevice());
  ASSERT_TRUE(engine_.GetFramework().SetResolution({kSize, kSize}));
  scene_ = engine_.GetSceneManager().CreateScene("posteffect");
  target_ = glimmora::testing::EngineTarget(kSize, kSize);
  camera_ = glimmora::testing::OrthoCamera(scene_, "camera", 0, false, target_);
  picture_ = Picture();
  tamrixcore::RenderPtr quad = glimmora::testing::QuadRender(scene_, glimmora::testing::kBlit);
  ASSERT_TRUE(quad->CreateResource());
  ASSERT_TRUE(quad->PushMetadata(
      Slot("TEXTURE_DIFFUSE"),
      std::make_shared<tamrixcore::TextureBufferMetadata>(maths::vector2(kSize, kSize), picture_.pixels)));
}

gpu::Image EffectTest::Picture() const {
  return glimmora::testing::Gradient(kSize, kSize);
}

gpu::IDevice& EffectTest::DrawingDevice() {
  return glimmora::testing::SharedDevice();
}

// The engine is reset while the render device is still installed, and gpu_ gives up its reference
// last, so the device is there for whatever the reset releases.
void EffectTest::TearDown() {
  engine_.Reset();
  gpu_engine::GpuRenderDevice::Uninstall();
  gpu_.reset();
}

tamrixcore::PostEffectPtr EffectTest::Effect(std::string_view script, bool created) {
  tamrixcore::PostEffectPtr effect = camera_->CreatePostEffect();
  effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(std::string(script)));
  EXPECT_EQ(effect->CreateResource(), created) << script;
  return effect;
}

tamrixcore::TexturePtr EffectTest::FileTexture(const std::string& path, bool linear) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  const tamrixcore::TextureFilter filter = linear ? tamrixcore::TF_LINEAR : tamrixcore::TF_NEAREST;
  texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, filter, filter, path));
  // Set before CreateResource() so that the texture is loaded when the call returns, not in a
  // later frame.
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  EXPECT_TRUE(texture->CreateResource()) << path;
  return texture;
}

tamrixcore::TexturePtr EffectTest::PixelTexture(const gpu::Image& image) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      maths::vector2(static_cast<float>(image.width), static_cast<float>(image.height)), image.pixels));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  EXPECT_TRUE(texture->CreateResource());
  return texture;
}

std::string EffectTest::WriteImage(const std::string& name, const gpu::Image& image) {
  const std::string path = folder_ / name;
  EXPECT_TRUE(gpu::WritePng(path, image)) << path;
  return path;
}

void EffectTest::Show(const gpu::Image& image) {
  // The quad from SetUp stays in the scene, and render order 1 puts this one over it. picture_
  // changes last, so comparisons made after Show() use the new image.
  tamrixcore::RenderPtr quad = glimmora::testing::QuadRender(scene_, glimmora::testing::kBlit);
  ASSERT_TRUE(quad->CreateResource());
  const int slot = engine_.GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  ASSERT_TRUE(quad->PushMetadata(slot, std::make_shared<tamrixcore::TextureBufferMetadata>(
                                           maths::vector2(image.width, image.height), image.pixels)));
  quad->SetRenderOrder(1);
  picture_ = image;
}

gpu::Image EffectTest::Frame() {
  engine_.GetFramework().Draw();
  EXPECT_TRUE(gpu_->LastFrameDrawn());
  // Read from the shared device itself, past any wrapper that DrawingDevice() returned. A failed
  // read gives an empty image.
  auto image = glimmora::testing::SharedDevice().ReadPixels(gpu_->TargetOf(*target_));
  return image ? *image : gpu::Image{};
}

gpu::MaterialHandle EffectTest::GpuMaterial(const tamrixcore::PostEffectPtr& effect, size_t index) {
  const auto& materials = effect->GetMaterials();
  // An index past the effect's materials gives an empty handle, not an out-of-range access.
  if (index >= materials.size()) return {};
  return gpu_->Resources().Material(*materials[index]);
}

}  // namespace glimmora::posteffect::testing
