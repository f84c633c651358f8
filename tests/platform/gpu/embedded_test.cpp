// The device embedded in a host's current context: host textures and the host's frame buffer are
// used by their ids and left to the host.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "platform/corelib/log.h"
#include "platform/gpu/egl_context.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/host_gl.h"
#include "testing/image_compare.h"

namespace glimmora::gpu {
namespace {

TEST(GpuEmbedded, DrawsWithTheHostsTextureIntoTheHostsFrameBuffer) {
  testing::SharedDevice();  // the process's shared context, made current again at the end
  auto host = EglContext::CreateHeadless();
  ASSERT_TRUE(host);
  // The host's own frame buffer, bound when the device is made: that is the device's output.
  const testing::HostFrameBuffer frame = testing::BindHostFrameBuffer(16, 16);
  const GLuint host_framebuffer = frame.framebuffer;
  const Image picture = testing::Gradient(16, 16);
  const GLuint host_texture = testing::HostTexture(picture, GL_LINEAR);

  {
    auto device = GlesDevice::CreateEmbedded();
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->IsEmbedded());
    EXPECT_TRUE(device->IsUsingOpenGL());
    EXPECT_EQ(device->GetViewSize(), (TextureSize{16, 16}));
    RenderTargetHandle output = device->GetOutputTarget();
    EXPECT_EQ(device->GetGlFramebufferId(output), host_framebuffer);

    TextureHandle texture = device->WrapHostTexture(host_texture, 16, 16);
    MaterialHandle blit = device->CreateMaterialFromFile(testing::kBlit);
    ASSERT_TRUE(texture && blit);
    DrawCall call;
    call.material = blit;
    call.parameters = {{"TEXTURE_DIFFUSE", texture}};
    ASSERT_TRUE(device->Draw(call)) << "no target: the host's frame buffer";
    auto image = device->ReadPixels(output);
    ASSERT_TRUE(image);
    EXPECT_TRUE(testing::ImagesMatch(*image, picture, 2, "embedded_output"));
  }
  EXPECT_TRUE(glIsTexture(host_texture)) << "the device leaves the host's texture alive";
  EXPECT_TRUE(glIsFramebuffer(host_framebuffer)) << "and the host's frame buffer";
  glDeleteTextures(1, &host_texture);
  testing::DeleteHostFrameBuffer(frame);
  host.reset();
  testing::SharedDevice();
}

TEST(GpuEmbedded, WithoutACurrentContextNoDeviceIsMade) {
  testing::SharedDevice();
  auto context = EglContext::CreateHeadless();
  ASSERT_TRUE(context);
  context.reset();  // releases the current context: none is current now
  ASSERT_FALSE(EglContext::HasCurrentContext());
  corelib::LogCapture log;
  EXPECT_FALSE(GlesDevice::CreateEmbedded());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "needs a current OpenGL ES context"));
  testing::SharedDevice();
}

}  // namespace
}  // namespace glimmora::gpu
