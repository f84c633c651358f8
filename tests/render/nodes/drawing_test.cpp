// A textured quad drawn by a camera into a render target. The engine's drawing device here is the
// recording one: the frame is checked call by call (camera, target, render, texture), not by pixels.
#include <gtest/gtest.h>

#include "node_fixture.h"
#include "platform/engine/render_device.h"
#include "platform/engine/render_target_entity.h"
#include "platform/gpu/image.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"

namespace glimmora::render {
namespace {
using namespace engine;
using Kind = RecordingRenderDevice::Kind;

TEST_F(NodeTest, TexturedQuadIsDrawnByItsCameraIntoTheTarget) {
  auto device = std::make_shared<RecordingRenderDevice>();
  engine.GetFramework().SetDevice(device);

  const std::string image = Image();
  auto target = std::make_shared<RenderTargetEntity>();
  target->PushMetadata(std::make_shared<RenderTargetMetadata>(RT_RENDER_TARGET_2D, ST_SWAP_UNIQUE, maths::vector4(0, 0, 2, 2),
                                                              maths::vector2(2, 2)));
  target->PushMetadata(std::make_shared<ColorRenderBufferMetadata>(maths::vector2(2, 2)));
  ASSERT_TRUE(target->CreateResource());

  CameraNode camera(maths::vector2(2, 2));
  camera.CreateOrthographiProjection(0.1f, 10.0f);
  camera.AttachRenderTarget(target);
  camera.SetSequence(40);
  camera.Activate();

  QuadNode quad;
  quad.SetSequence(40);
  quad.SetLocalPosition(0, 0, -1);
  const int diffuse = Slot("TEXTURE_DIFFUSE");
  ASSERT_TRUE(quad.CreateResource("comm:documents/material/imageblit_forward.material", /*flip=*/true));
  quad.PushTextureMetadata(diffuse, image);
  QuadNode elsewhere;  // another sequence: not this camera's
  ASSERT_TRUE(elsewhere.CreateResource("comm:documents/material/flatcolor.material"));
  elsewhere.SetSequence(41);

  engine.GetFramework().Draw();
  const auto& entries = device->Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].kind, Kind::BeginCamera);
  EXPECT_EQ(entries[0].camera, camera.GetNode().get());
  EXPECT_EQ(entries[0].target, target.get());
  EXPECT_EQ(entries[1].kind, Kind::Draw);
  EXPECT_EQ(entries[1].render, quad.render.get());
  EXPECT_EQ(entries[1].world, quad.GetWorldTransform());
  EXPECT_EQ(entries[2].kind, Kind::EndCamera);

  // What the draw samples: the image's own pixels through the diffuse slot of the quad's material.
  const RenderComponent& drawn = *entries[1].render;
  const TexturePtr texture = drawn.GetMaterial(1)->GetTexture(diffuse);
  ASSERT_NE(texture, nullptr);
  const auto source = gpu::LoadImageFile(image);
  ASSERT_TRUE(source.has_value());
  EXPECT_EQ(texture->GetSize(), maths::vector2(2, 2));
  EXPECT_EQ(texture->Pixels(), source->pixels);
  engine.GetFramework().SetDevice(nullptr);
}

}  // namespace
}  // namespace glimmora::render
