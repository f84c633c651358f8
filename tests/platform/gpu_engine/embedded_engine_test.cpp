// An engine scene drawn inside a host's context: the camera without a target draws into the host's
// frame buffer, a host texture is sampled by its id, and neither is deleted afterwards.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "platform/gpu/egl_context.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_component.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/host_gl.h"
#include "testing/image_compare.h"

namespace glimmora::gpu_engine {
namespace {

// Sets up a GL context, frame buffer and texture as a host would, then builds a device and a
// one-quad scene inside that context and draws a single frame. The frame buffer must then hold the
// texture's picture. Device, scene and render device live in an inner block, so they are gone when
// the host's objects are checked and deleted.
TEST(EngineEmbedded, TheSceneDrawsWithTheHostsTextureIntoTheHostsFrameBuffer) {
  testing::SharedDevice();
  auto host = gpu::EglContext::CreateHeadless();
  ASSERT_TRUE(host);
  const testing::HostFrameBuffer frame = testing::BindHostFrameBuffer(16, 16);
  const GLuint host_framebuffer = frame.framebuffer;
  const gpu::Image picture = testing::Gradient(16, 16);
  const GLuint host_texture = testing::HostTexture(picture);

  {
    // Locals of this block go in reverse order, so gpu, which was installed on this device by
    // reference, is released before the device itself.
    auto device = gpu::GlesDevice::CreateEmbedded();
    ASSERT_TRUE(device);
    auto& engine = tamrixcore::Engine::Instance();
    engine.Reset();
    auto gpu = GpuRenderDevice::Install(*device);
    EXPECT_TRUE(engine.GetFramework().IsUsingOpenGL());
    ASSERT_TRUE(engine.GetFramework().SetResolution({16, 16}));
    tamrixcore::ScenePtr scene = engine.GetSceneManager().CreateScene("host");
    testing::OrthoCamera(scene);  // no target: the host's frame buffer
    tamrixcore::RenderPtr render = testing::QuadRender(scene, testing::kBlit);
    ASSERT_TRUE(render->CreateResource());
    render->PushMetadata(
        engine.GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE"),
        std::make_shared<tamrixcore::TextureResourceMetadata>(maths::vector2(16, 16), host_texture));

    engine.GetFramework().Draw();
    EXPECT_TRUE(gpu->LastFrameDrawn());
    auto image = device->ReadPixels(device->GetOutputTarget());
    ASSERT_TRUE(image);
    // The output target stands for the host's own frame buffer, not for a copy that would have to
    // be handed over afterwards.
    EXPECT_EQ(device->GetGlFramebufferId(device->GetOutputTarget()), host_framebuffer);
    EXPECT_TRUE(testing::ImagesMatch(*image, picture, 2, "engine_embedded_output"));
    // Scene first, render device second: the same order as TearDown in the engine frame tests.
    engine.Reset();
    GpuRenderDevice::Uninstall();
  }
  EXPECT_TRUE(glIsTexture(host_texture)) << "the host's texture outlives the scene and the device";
  EXPECT_TRUE(glIsFramebuffer(host_framebuffer));
  // GL names are deleted while their context still exists, so the context goes last.
  glDeleteTextures(1, &host_texture);
  testing::DeleteHostFrameBuffer(frame);
  host.reset();
  testing::SharedDevice();
}

}  // namespace
}  // namespace glimmora::gpu_engine
