#pragma once
// The sparkle and line effects over the render tests' chain on the GPU (a 64 x 64 view, the "Stylish"
// layer active): the camera frame is a picture of the test's own, uploaded rows top first as camera
// frames are; packages are written into a folder of the test's own.
#include <memory>
#include <string>

#include "../vfx/past_frame_fixture.h"
#include "feature/feature_module.h"
#include "filter/sparkle/stylish_services.h"
#include "platform/corelib/file_system.h"
#include "platform/gpu/image.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::filter::testing {

class StylishSlotTest : public PastFrameTest {
 protected:
  // The chain shows a dark picture (20, 20, 20) under the effects.
  void SetUp() override {
    PastFrameTest::SetUp();
    if (IsSkipped()) return;
    background = Textured(glimmora::testing::Solid(kSize, kSize, 20, 20, 20));
    ASSERT_TRUE(queue->Prev(background));
  }
  // The entry's set-up of the stylish effects: the layer.
  static feature::FeatureSetup Layer() {
    feature::FeatureSetup setup;
    setup.layer = kLayer;
    return setup;
  }
  StylishSlotServices Services() {
    return {*queue, runtime::Current().Get<corelib::IFileSystem>(), engine.GetFramework(),
            [this] { return cameraFrame; }};
  }
  // A camera frame of the picture, as the detection sources upload one.
  static tamrixcore::TexturePtr CameraFrame(const gpu::Image& image) {
    auto texture = std::make_shared<tamrixcore::TextureEntity>();
    texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
        tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
        tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, maths::vector2(image.width, image.height),
        image.pixels));
    texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    texture->CreateResource();
    return texture;
  }
  // The picture with a block of colour `value` over [x0, x1) x [y0, y1) (rows from the top).
  static gpu::Image WithBlock(gpu::Image image, int x0, int y0, int x1, int y1, std::uint8_t value) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int k = 0; k < 3; ++k)
          image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + k] = value;
    return image;
  }
  std::string Config(const std::string& json) { return package.Write("config.json", json); }
  std::size_t SceneNodes() const { return render::GetDefaultScene()->AllNodes().size(); }
  void Frame() { engine.GetFramework().Draw(); }

  std::shared_ptr<render::QuadNode> background;
  tamrixcore::TexturePtr cameraFrame;
  glimmora::testing::TempDir package;
};

}  // namespace glimmora::filter::testing
