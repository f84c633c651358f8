// A textured quad drawn by a camera into a render target: once through the recording device, which
// shows the calls the frame makes (camera, target, render, transform, texture), and once on the GPU
// device, read back as pixels.
#include <gtest/gtest.h>

#include "gpu_drawing.h"
#include "node_fixture.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/render_device.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::render {
namespace {
using Kind = tamrixcore::RecordingRenderDevice::Kind;

// The camera and the quad share sequence 40, while the second quad has 41. One frame must
// therefore record three entries: the camera's begin, one draw and the camera's end.
TEST_F(NodeTest, TexturedQuadIsDrawnByItsCameraIntoTheTarget) {
  auto device = std::make_shared<tamrixcore::RecordingRenderDevice>();
  engine.GetFramework().SetDevice(device);

  const std::string image = Image();
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, 2, 2),
      maths::vector2(2, 2)));
  target->PushMetadata(std::make_shared<tamrixcore::ColorRenderBufferMetadata>(maths::vector2(2, 2)));
  ASSERT_TRUE(target->CreateResource());

  CameraNode camera(maths::vector2(2, 2));
  camera.CreateOrthographiProjection(0.1f, 10.0f);
  camera.AttachRenderTarget(target);
  camera.SetSequence(40);
  camera.Activate();

  QuadNode quad;
  quad.SetSequence(40);
  quad.SetLocalPosition(0, 0, -1);
  // The slot number is looked up by name and used twice, to push the texture and to read it back
  // from the material.
  const int diffuse = Slot("TEXTURE_DIFFUSE");
  ASSERT_TRUE(quad.CreateResource("comm:documents/material/imageblit_forward.material", /*flip=*/true));
  quad.PushTextureMetadata(diffuse, image);
  QuadNode elsewhere;  // another sequence: not this camera's
  ASSERT_TRUE(elsewhere.CreateResource("comm:documents/material/flatcolor.material"));
  elsewhere.SetSequence(41);

  engine.GetFramework().Draw();
  const auto& entries = device->Entries();
  // Fatal on a mismatch, because the checks below index the entries directly.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].kind, Kind::BeginCamera);
  EXPECT_EQ(entries[0].camera, camera.GetNode().get());
  EXPECT_EQ(entries[0].target, target.get());
  EXPECT_EQ(entries[1].kind, Kind::Draw);
  EXPECT_EQ(entries[1].render, quad.render.get());
  EXPECT_EQ(entries[1].world, quad.GetWorldTransform());
  EXPECT_EQ(entries[2].kind, Kind::EndCamera);

  // What the draw samples: the image's own pixels through the diffuse slot of the quad's material.
  const tamrixcore::RenderComponent& drawn = *entries[1].render;
  const tamrixcore::TexturePtr texture = drawn.GetMaterial(1)->GetTexture(diffuse);
  ASSERT_NE(texture, nullptr);
  const auto source = gpu::LoadImageFile(image);
  ASSERT_TRUE(source.has_value());
  EXPECT_EQ(texture->GetSize(), maths::vector2(2, 2));
  // The pixels equal the file's own although the quad was created with flip on, so flipping leaves
  // the texture data untouched.
  EXPECT_EQ(texture->Pixels(), source->pixels);
  engine.GetFramework().SetDevice(nullptr);
}

// Builds the expected picture for a flipped quad. Row y is copied to row height - 1 - y, so for 16
// rows row 0 lands in row 15. The source is a separate image, so no row is overwritten before it
// has been read.
gpu::Image UpsideDown(const gpu::Image& image) {
  gpu::Image out = image;
  // Four bytes a pixel: a width of 16 gives rows of 64 bytes. The cast makes the product a size_t.
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) std::copy_n(image.at(0, y), row, out.at(0, image.height - 1 - y));
  return out;
}

// Compares what reaches the target with the source picture, once upright and once against
// UpsideDown, since the flip shows in the drawn result.
TEST_F(NodeTest, TexturedQuadReadsBackAsItsTextureFromItsCamerasTarget) {
  gpu::GlesDevice* device = testing::SharedDeviceIfAny();
  // Has to come before the device is dereferenced on the next line, as there may be none on this
  // machine.
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the quad's pixels are");
  GpuInstalled installed(*device);
  // The framework's resolution of 32 differs from the 16 of the camera and its target, so the
  // picture must follow the target's size.
  ASSERT_TRUE(engine.GetFramework().SetResolution({32, 32}));

  const gpu::Image picture = testing::Gradient(16, 16);
  const std::string image = folder / "picture.png";
  ASSERT_TRUE(gpu::WritePng(image, picture));
  const int diffuse = Slot("TEXTURE_DIFFUSE");
  struct Case {
    bool flip;
    int sequence;
    gpu::Image expected;
    const char* name;
  } cases[] = {
      {false, 40, picture, "node_quad_upright"},
      {true, 50, UpsideDown(picture), "node_quad_flipped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tamrixcore::RenderTargetPtr target = testing::EngineTarget(16, 16);
    CameraNode camera(maths::vector2(16, 16));
    camera.CreateOrthographiProjection(0.1f, 10.0f);
    camera.AttachRenderTarget(target);
    camera.SetSequence(c.sequence);
    // The whole target is compared, so any pixel the quad failed to cover would show this clear
    // colour.
    camera.SetClearColor({1, 0, 1, 1});
    camera.Activate();

    QuadNode quad;
    quad.SetSequence(c.sequence);
    quad.SetLocalPosition(0, 0, -1);
    ASSERT_TRUE(quad.CreateResource("comm:documents/material/imageblit_forward.material", c.flip));
    quad.PushTextureMetadata(diffuse, image);
    // In front of the picture, but of another sequence: not this camera's.
    QuadNode elsewhere;
    ASSERT_TRUE(elsewhere.CreateResource("comm:documents/material/flatcolor.material"));
    // Nearer to the camera than the picture at -1, so if the sequence were ignored this quad would
    // cover the picture and the comparison would fail.
    elsewhere.SetLocalPosition(0, 0, -0.5f);
    elsewhere.SetSequence(c.sequence + 1);

    engine.GetFramework().Draw();
    EXPECT_TRUE(installed.gpu->LastFrameDrawn());
    // Read after the frame is drawn and while the target still exists, as each case makes its own.
    auto drawn = device->ReadPixels(installed.gpu->TargetOf(*target));
    ASSERT_TRUE(drawn.has_value());
    EXPECT_TRUE(testing::ImagesMatch(*drawn, c.expected, 2, c.name));
    // Released before the next case, so its Draw does not also run this case's camera and quads.
    camera.Destroy();
    quad.Destroy();
    elsewhere.Destroy();
  }
}

}  // namespace
}  // namespace glimmora::render
