// The screen-picture materials drawn on the GPU device through their behaviours and the screen
// transform, read back. The pictures are coloured by column so that each expected pixel follows
// from the formulas and the sizes alone:
//   background: colour of the picture at fract(uv * (R / S)) (R the window, S the picture), softened
//     by a cross of one window pixel: interior columns of each tile keep the picture's colour;
//   screen image: the quad scaled by (max(1, T / W), max(1, W / T)), so a 2:1 picture on a square
//     window shows its middle half across the whole width.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "behaviors/tressel3/screen_image_behaviors.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/screen_transform_component.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/test_class.h"

namespace glimmora::behaviors::tressel3 {
namespace {

using Colour = std::array<int, 3>;
constexpr Colour kRed{220, 30, 40}, kBlue{20, 40, 210};

// A picture whose left half is red and right half blue.
tamrixcore::TexturePtr HalvesPicture(int width, int height) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Colour& c = x < width / 2 ? kRed : kBlue;
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                                   static_cast<std::uint8_t>(c[2]), 255});
    }
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, maths::vector2(width, height), std::move(pixels)));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  EXPECT_TRUE(texture->CreateResource());
  return texture;
}

class ScreenImagePixels : public ::testing::Test {
 protected:
  void SetUp() override {
    device = ::glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the screen pictures' pixels are");
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    scene = Engine().GetSceneManager().CreateScene("screen pictures");
  }
  void TearDown() override {
    if (!gpu) return;
    Engine().Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  static tamrixcore::Engine& Engine() { return runtime::Current().Get<tamrixcore::Engine>(); }

  // A window of that size, drawn by an orthographic camera; a screen-placed quad of `material`
  // showing `picture`, its behaviour `behaviour` on the node.
  template <class B>
  std::shared_ptr<B> Place(int width, int height, const char* material,
                           const tamrixcore::TexturePtr& picture) {
    EXPECT_TRUE(
        Engine().GetFramework().SetResolution({static_cast<float>(width), static_cast<float>(height)}));
    target = ::glimmora::testing::EngineTarget(width, height);
    camera = ::glimmora::testing::OrthoCamera(scene, "camera", 0, false, target);
    tamrixcore::RenderPtr render = ::glimmora::testing::QuadRender(scene, material);
    EXPECT_TRUE(render->CreateResource());
    render->GetMaterial(1)->SetTexture(
        Engine().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "_BlendTex"), picture);
    node = render->GetHostNode();
    scene->GetRootNode()->AttachNode(node);
    node->CreateComponent(tamrixcore::CT_SCREENTRANSFORM);
    auto behaviour = B::Make(glimmora::testing::Classes());
    behaviour->rawset("Node", value::Value(node));
    behaviour->Awake();
    behaviour->SetCamera(camera);
    return behaviour;
  }
  template <class B>
  gpu::Image Draw(B& behaviour) {
    behaviour.Update(0.0);
    node->GetComponent(tamrixcore::CT_SCREENTRANSFORM)->Update(0.0);
    Engine().GetFramework().Draw();
    return device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{});
  }
  static void ExpectColour(const gpu::Image& image, int x, int y, const Colour& want) {
    ASSERT_FALSE(image.empty());
    const std::uint8_t* p = image.at(x, y);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(p[c], want[static_cast<std::size_t>(c)], 3)
          << "pixel (" << x << ", " << y << ") channel " << c;
  }

  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  tamrixcore::ScenePtr scene;
  tamrixcore::RenderTargetPtr target;
  tamrixcore::CameraPtr camera;
  tamrixcore::NodePtr node;
};

TEST_F(ScreenImagePixels, ABackgroundRepeatsItsPictureAtThePicturesOwnSize) {
  // A 32 x 16 window over an 8 x 4 picture: 4 x 4 tiles of 8 x 4 pixels, red then blue by halves.
  auto bg = Place<ScreenImageBG>(32, 16, "comm:documents/editor_shaders/2d/screen_image_bg.material",
                                 HalvesPicture(8, 4));
  const gpu::Image out = Draw(*bg);
  for (int tile = 0; tile < 4; ++tile)
    for (int y : {1, 6, 13}) {
      SCOPED_TRACE(::testing::Message() << "tile " << tile << ", row " << y);
      // Columns one pixel inside each half: the blur's neighbours are of the same colour.
      ExpectColour(out, tile * 8 + 1, y, kRed);
      ExpectColour(out, tile * 8 + 2, y, kRed);
      ExpectColour(out, tile * 8 + 5, y, kBlue);
      ExpectColour(out, tile * 8 + 6, y, kBlue);
    }
  // At the seam inside a tile (columns 3 and 4) an eighth comes from across it.
  const auto mix = [](const Colour& a, const Colour& b) {
    return Colour{(7 * a[0] + b[0]) / 8, (7 * a[1] + b[1]) / 8, (7 * a[2] + b[2]) / 8};
  };
  ExpectColour(out, 3, 8, mix(kRed, kBlue));
  ExpectColour(out, 4, 8, mix(kBlue, kRed));
}

TEST_F(ScreenImagePixels, AScreenImageCoversTheWindowWithItsAspectKept) {
  // A 2:1 picture on a square window: scaled to (2, 1), its middle half fills the width, so the
  // window's left half is red and its right half blue.
  auto image = Place<ScreenImage>(32, 32, "comm:documents/editor_shaders/2d/screen_image.material",
                                  HalvesPicture(16, 8));
  const gpu::Image out = Draw(*image);
  for (int y : {2, 16, 29}) {
    for (int x : {1, 6, 12}) ExpectColour(out, x, y, kRed);
    for (int x : {19, 25, 30}) ExpectColour(out, x, y, kBlue);
  }
}

}  // namespace
}  // namespace glimmora::behaviors::tressel3
