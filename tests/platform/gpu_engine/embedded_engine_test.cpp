// An engine scene drawn inside a host's context: the camera without a target draws into the host's
// frame buffer, a host texture is sampled by its id, and neither is deleted afterwards.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "platform/engine/camera_component.h"
#include "platform/engine/engine.h"
#include "platform/engine/render_component.h"
#include "platform/gpu/egl_context.h"
#include "platform/gpu/gpu_test_support.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::gpu_engine {
namespace {

TEST(EngineEmbedded, TheSceneDrawsWithTheHostsTextureIntoTheHostsFrameBuffer) {
  testing::SharedDevice();
  auto host = gpu::EglContext::CreateHeadless();
  ASSERT_TRUE(host);
  GLuint host_texture = 0, host_color = 0, host_framebuffer = 0;
  glGenTextures(1, &host_color);
  glBindTexture(GL_TEXTURE_2D, host_color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &host_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, host_framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, host_color, 0);
  glViewport(0, 0, 16, 16);
  const gpu::Image picture = gpu::test::Gradient(16, 16);
  glGenTextures(1, &host_texture);
  glBindTexture(GL_TEXTURE_2D, host_texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);

  {
    auto device = gpu::GlesDevice::CreateEmbedded();
    ASSERT_TRUE(device);
    auto& engine = engine::Engine::Instance();
    engine.Reset();
    auto gpu = GpuRenderDevice::Install(*device);
    EXPECT_TRUE(engine.GetFramework().IsUsingOpenGL());
    ASSERT_TRUE(engine.GetFramework().SetResolution({16, 16}));
    engine::ScenePtr scene = engine.GetSceneManager().CreateScene("host");
    engine::NodePtr eye = scene->CreateNode(engine::CT_NODE);
    eye->CreateComponent(engine::CT_TRANSFORM);
    auto camera = std::static_pointer_cast<engine::CameraComponent>(eye->CreateComponent(engine::CT_CAMERA));
    camera->SetPosition({0, 0, 1});
    camera->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
    camera->Activate();
    engine::NodePtr node = scene->CreateNode(engine::CT_NODE);
    node->CreateComponent(engine::CT_TRANSFORM);
    auto render = std::static_pointer_cast<engine::RenderComponent>(node->CreateComponent(engine::CT_RENDER));
    render->PushMetadata(std::make_shared<engine::PathMetadata>(gpu::test::kBlit));
    render->PushMetadata(engine::RenderObjectMeshMetadata::Quad());
    ASSERT_TRUE(render->CreateResource());
    render->PushMetadata(engine.GetMaterialSystem().NewParameterSlot(engine::UNIFORM, "TEXTURE_DIFFUSE"),
                         std::make_shared<engine::TextureResourceMetadata>(maths::vector2(16, 16), host_texture));

    engine.GetFramework().Draw();
    EXPECT_TRUE(gpu->LastFrameDrawn());
    auto image = device->ReadPixels(device->GetOutputTarget());
    ASSERT_TRUE(image);
    EXPECT_EQ(device->GetGlFramebufferId(device->GetOutputTarget()), host_framebuffer);
    EXPECT_TRUE(testing::ImagesMatch(*image, picture, 2, "engine_embedded_output"));
    engine.Reset();
    GpuRenderDevice::Uninstall();
  }
  EXPECT_TRUE(glIsTexture(host_texture)) << "the host's texture outlives the scene and the device";
  EXPECT_TRUE(glIsFramebuffer(host_framebuffer));
  glDeleteTextures(1, &host_texture);
  glDeleteTextures(1, &host_color);
  glDeleteFramebuffers(1, &host_framebuffer);
  host.reset();
  testing::SharedDevice();
}

}  // namespace
}  // namespace glimmora::gpu_engine
