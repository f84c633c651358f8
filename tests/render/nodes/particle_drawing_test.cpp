// Particle emitters drawn on the GPU device and read back: where life and speed put a particle,
// the colour a gradient gives it at an age, and a GPU emitter's shader-moved particle.
#include <gtest/gtest.h>

#include "node_fixture.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/particle_node.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::render {
namespace {

constexpr int kSize = 32;

class ParticleDrawing : public NodeTest {
 protected:
  void SetUp() override {
    NodeTest::SetUp();
    device_ = testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device_, "particle pixels");
    gpu_ = gpu_engine::GpuRenderDevice::Install(*device_);
    ASSERT_TRUE(engine.GetFramework().SetResolution({kSize, kSize}));
    target_ = testing::EngineTarget(kSize, kSize);
    camera_ = std::make_unique<CameraNode>(maths::vector2(kSize, kSize));
    camera_->CreateOrthographiProjection(0.1f, 10.0f);  // the view spans [-1, 1] at z = -1
    camera_->AttachRenderTarget(target_);
    camera_->SetSequence(40);
    camera_->SetClearColor({0, 0, 0, 1});
    camera_->Activate();
    folder.Write("fx/.keep", "");
    ASSERT_TRUE(gpu::WritePng(folder / "fx/white.png", testing::Solid(4, 4, 255, 255, 255)));
  }
  void TearDown() override {
    if (gpu_) gpu_engine::GpuRenderDevice::Uninstall();
    NodeTest::TearDown();
  }

  // A node from a description holding the given Type, root keys and Data entries, in front of the
  // camera with its sequence.
  std::unique_ptr<ParticleNode> Load(const std::string& type, const std::string& root,
                                     const std::string& data) {
    const std::string path = folder.Write("fx/particle.json", "{\"Type\": \"" + type + "\", " + root +
                                                                  " \"Data\": {\"Textures\": [{\"Path\": "
                                                                  "\"white.png\", \"Slot\": 0}], " +
                                                                  data + "}}");
    auto node = std::make_unique<ParticleNode>(engine);
    node->CreateResource(path);
    EXPECT_TRUE(node->HasEmitter());
    node->SetLocalPosition(0, 0, -1);
    node->SetSequence(40);
    return node;
  }

  // The pixel at (x, y), rows from the top, as "(r, g, b, a)".
  std::string At(int x, int y) {
    engine.GetFramework().Draw();
    EXPECT_TRUE(gpu_->LastFrameDrawn());
    auto image = device_->ReadPixels(gpu_->TargetOf(*target_));
    return image ? testing::PixelText(*image, x, y) : "no image";
  }

  gpu::GlesDevice* device_ = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  tamrixcore::RenderTargetPtr target_;
  std::unique_ptr<CameraNode> camera_;
};

// One particle, no randomness: density 1 as one shot, living 2 s, leaving along +y at 0.5.
constexpr const char* kPointAffectors = R"("Affector": [
    {"Affect": 0, "DataType": 0, "Constant": true, "Value": [1]},
    {"Affect": 1, "DataType": 0, "Constant": true, "Value": [2]},
    {"Affect": 2, "DataType": 0, "Constant": true, "Value": [0.5]},
    {"Affect": 4, "DataType": 0, "Constant": true, "Value": [0.25]}],)";

TEST_F(ParticleDrawing, APointEmitterDrawsItsParticleWhereLifeAndSpeedPutIt) {
  auto node = Load("CPU", R"("SpwanType": "OneShot", "LifeType": "Normal",)",
                   std::string(kPointAffectors) + R"("Pass": [{"TextureIndex": [1], "Parameters": []}])");
  node->Update(0.5);  // y = 0.25: a quarter of the half height above the middle
  EXPECT_EQ(At(16, 12), "(255, 255, 255, 255)");
  EXPECT_EQ(At(16, 20), "(0, 0, 0, 255)");
  node->Update(0.5);  // y = 0.5
  EXPECT_EQ(At(16, 8), "(255, 255, 255, 255)");
  EXPECT_EQ(At(16, 12), "(0, 0, 0, 255)") << "the particle has moved on";
  EXPECT_EQ(At(10, 8), "(0, 0, 0, 255)") << "a billboard of 0.25: four pixels across";
  node->Update(1.5);  // past its life
  EXPECT_EQ(At(16, 0), "(0, 0, 0, 255)");
  EXPECT_EQ(node->CpuEmitter()->GetParticleCount(), 0u);
}

TEST_F(ParticleDrawing, AColourGradientShowsAtTheExpectedAge) {
  auto node = Load("CPU", R"("SpwanType": "OneShot", "LifeType": "Normal",)",
                   std::string(kPointAffectors) + R"("Pass": [{"TextureIndex": [1], "Parameters": [
                       {"Name": "Color", "Data": [{"Type": "Gradient", "Value": [
                           {"Offset": 0, "Value": [1, 0, 0]}, {"Offset": 1, "Value": [0, 0, 1]}]}]}]}])");
  node->Update(0.0);  // born: red
  EXPECT_EQ(At(16, 16), "(255, 0, 0, 255)");
  node->Update(1.0);  // half its life: half way from red to blue, at y = 0.5
  const std::string half = At(16, 8);
  EXPECT_TRUE(half == "(127, 0, 127, 255)" || half == "(128, 0, 128, 255)") << half;
  node->Update(0.5);  // three quarters
  const std::string late = At(16, 4);
  EXPECT_TRUE(late == "(63, 0, 191, 255)" || late == "(64, 0, 191, 255)") << late;
}

TEST_F(ParticleDrawing, AGpuEmitterMovesItsParticlesInTheShader) {
  auto node = Load("GPU", "", R"("Pass": [{"TextureIndex": [1], "Parameters": [
      {"Name": "GPU_RATE", "DataType": "Float", "Value": [0.5]},
      {"Name": "GPU_LIFE", "DataType": "Float", "Value": [2]},
      {"Name": "GPU_SPEED", "DataType": "Float", "Value": [0.5]},
      {"Name": "GPU_SIZE", "DataType": "Float", "Value": [0.25]}]}])");
  node->Update(1.0);  // particle 0 at y = 0.5; particle 1 is born at 2 s
  EXPECT_EQ(At(16, 8), "(255, 255, 255, 255)");
  EXPECT_EQ(At(16, 16), "(0, 0, 0, 255)");
}

}  // namespace
}  // namespace glimmora::render
