// "Publish Image" through the host API: a phone host's package publishes the camera frame (the node's
// default, "DEVICE_CAPTURE"), and the host gets the frame's size and the native id of the texture
// that holds it: a texture of the shared context whose pixels are the frame the host handed over.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "blueprint_package.h"
#include "engine/resources/device_resource.h"
#include "entry_fixture.h"
#include "glimmora/glimmora.h"
#include "host_view.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora {
namespace {

using blueprint::testing::Exec;
using blueprint::testing::GraphDescription;

struct Published {
  std::int64_t width, height, id;
};

class PublishingAI : public host::AI {
 public:
  bool Offers(host::AIOperation operation) const override {
    return operation == host::AIOperation::PublishImageCB;
  }
  void PublishImageCB(std::int64_t width, std::int64_t height, std::int64_t textureId) override {
    published.push_back({width, height, textureId});
  }
  std::vector<Published> published;
};

class PublishingBridge : public host::Dovrapp {
 public:
  host::AI* GetAI() override { return &ai; }
  PublishingAI ai;
};

// A package whose start publishes the camera frame (the node's default, "DEVICE_CAPTURE").
std::string PublishingPackage(const std::string& folder) {
  GraphDescription d;
  d.nodes = {{"start", "bluecore.bluenodes.event.start"},
             {"publish", "bluecore.bluenodes.user.publish_image"}};
  d.links = {Exec("start", 1, "publish")};
  return camera::scene_testing::WriteBlueprintPackage(folder, {camera::scene_testing::FromDescription(d)});
}

// The RGBA pixels of a GL texture of the current context, rows as stored.
std::vector<std::uint8_t> PixelsOf(GLuint texture, int width, int height) {
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  return pixels;
}

// A phone host handing its camera frame as pixels.
TEST(PublishImagePixels, TheHostGetsTheCameraFramesSizeAndTheIdOfTheTextureHoldingIt) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the published texture");
  constexpr int kWidth = 24, kHeight = 16;
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (std::size_t i = 0; i < frame.size(); i += 4) {
    frame[i] = static_cast<std::uint8_t>(i % 251), frame[i + 1] = 120, frame[i + 2] = 33, frame[i + 3] = 255;
  }
  testing::TempDir dir;
  const std::string config = PublishingPackage(dir / "package");
  auto bridge = std::make_shared<PublishingBridge>();
  auto effects = std::make_unique<Glimmora>(HostOptions{.platform = HostPlatform::Android,
                                                        .bridge = bridge,
                                                        .graphics = Graphics::Headless,
                                                        .width = kWidth,
                                                        .height = kHeight,
                                                        .waitForLoads = true,
                                                        .log = [](LogLevel, std::string_view) {}});
  ASSERT_TRUE(effects->Draws());
  auto view = std::make_unique<testing::HostView>(kWidth, kHeight);
  ASSERT_TRUE(effects->Initialize());
  ASSERT_TRUE(effects->AttachRenderTarget(view->framebuffer, view->texture));
  const CameraFrame camera{
      .format = CameraFrame::Format::RGBA, .width = kWidth, .height = kHeight, .planes = {{frame.data(), 0}}};
  ASSERT_TRUE(effects->SetCameraFrame(camera));
  effects->Frame();
  ASSERT_TRUE(effects->LoadPackage(config));
  effects->Settle();
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(effects->SetCameraFrame(camera));
    effects->Frame();
  }
  ASSERT_FALSE(bridge->ai.published.empty());
  const Published& published = bridge->ai.published.front();
  EXPECT_EQ(published.width, kWidth);
  EXPECT_EQ(published.height, kHeight);
  ASSERT_NE(published.id, 0) << "the frame's texture has a native id";
  const GLuint id = static_cast<GLuint>(published.id);
  ASSERT_TRUE(glIsTexture(id));
  EXPECT_EQ(PixelsOf(id, kWidth, kHeight), frame) << "and holds the frame";
  view.reset();
  effects.reset();
}

// A camera frame that the runtime uploads itself (a desktop recording's frame, a picture of pixels):
// the host gets the native id the device draws it by, not the 0 of a texture the host never gave.
class PublishUploadedFrame : public camera::entry_testing::EntryTest {
 protected:
  testing::TempDir dir;
  double now = 3.0;
};

TEST_F(PublishUploadedFrame, TheHostGetsTheDevicesIdOfTheUploadedFrame) {
  gpu::GlesDevice* device = testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the published texture");
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  const std::string config = PublishingPackage(dir / "package");
  camera::CameraEntry& main = Make({.platform = camera::Platform::Android});
  main.SetClock([this] { return now; });
  ASSERT_TRUE(main.Initialize());
  ASSERT_TRUE(main.GlimmoraLoadResource(config));
  constexpr int kWidth = 6, kHeight = 4;
  auto frame = std::make_shared<tamrixcore::TextureEntity>();
  const gpu::Image picture = testing::Gradient(kWidth, kHeight);
  frame->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      maths::vector2(kWidth, kHeight), picture.pixels, tamrixcore::PF_R8G8B8A8));
  ASSERT_TRUE(frame->CreateResource());
  engine::DeviceResource::PushDeviceResource(engine::DeviceResource::DEVICE_CAPTURE, value::Value(frame));
  now += 0.016;
  main.SyncUpdate();
  ASSERT_EQ(bridge->ai.published.size(), 1u);
  const auto& published = bridge->ai.published[0];
  EXPECT_EQ(published.width, kWidth);
  EXPECT_EQ(published.height, kHeight);
  const std::uint32_t id = device->GetGlTextureId(gpu->Resources().Texture(*frame));
  ASSERT_NE(id, 0u);
  EXPECT_EQ(published.textureId, static_cast<std::int64_t>(id));
  EXPECT_EQ(PixelsOf(id, kWidth, kHeight), picture.pixels) << "the texture holds the frame";
  main.Exit();
  gpu_engine::GpuRenderDevice::Uninstall();
}

}  // namespace
}  // namespace glimmora
