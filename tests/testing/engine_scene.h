#pragma once
// Builders of engine scenes for the tests that draw them on the GPU: render targets, an
// orthographic camera and quad renders. Header-only, so that only tests that link the engine use
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/gpu/image.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::testing {

// A synchronous 2D target with colour and depth buffers, built; its viewport is the whole target
// unless given (x, y, width, height from the bottom-left corner).
inline tamrixcore::RenderTargetPtr EngineTarget(int width, int height,
                                                std::optional<maths::vector4> viewport = std::nullopt) {
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  const maths::vector2 size(static_cast<float>(width), static_cast<float>(height));
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE,
      viewport.value_or(maths::vector4(0, 0, size.x, size.y)), size));
  target->PushMetadata(std::make_shared<tamrixcore::ColorRenderBufferMetadata>(size));
  target->PushMetadata(std::make_shared<tamrixcore::DepthRenderBufferMetadata>(size));
  target->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  EXPECT_TRUE(target->CreateResource());
  return target;
}

// A picture as a render-queue layer's input is: a render target's image, stored bottom row first as
// GL stores them, uploaded linear and clamped, built.
inline tamrixcore::TexturePtr LayerInputTexture(gpu::Image image) {
  const std::size_t row = static_cast<std::size_t>(image.width) * image.channels;
  for (int y = 0; y < image.height / 2; ++y)
    std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                     image.pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     image.pixels.begin() + static_cast<std::ptrdiff_t>((image.height - 1 - y) * row));
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, maths::vector2(image.width, image.height), image.pixels));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// An active orthographic camera one unit in front of the z = 0 plane, whose view spans [-1, 1];
// it draws into the target when one is given, else into the output.
inline tamrixcore::CameraPtr OrthoCamera(const tamrixcore::ScenePtr& scene, std::string name = "camera",
                                         int sequence = 0, bool culling = false,
                                         const tamrixcore::RenderTargetPtr& target = nullptr) {
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  node->SetName(std::move(name));
  node->CreateComponent(tamrixcore::CT_TRANSFORM);
  auto camera =
      std::static_pointer_cast<tamrixcore::CameraComponent>(node->CreateComponent(tamrixcore::CT_CAMERA));
  camera->SetPosition({0, 0, 1});
  camera->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
  camera->SetSequence(sequence);
  camera->SetSequenceCulling(culling);
  if (target) camera->AttachRenderTarget(target);
  camera->Activate();
  return camera;
}

// A node with a transform and a render of the material over the quad [-1, 1] (its texture
// coordinates flipped when asked), not built yet.
inline tamrixcore::RenderPtr QuadRender(const tamrixcore::ScenePtr& scene, const std::string& material,
                                        bool flip = false) {
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  node->CreateComponent(tamrixcore::CT_TRANSFORM);
  auto render =
      std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(material));
  render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad(flip));
  return render;
}

}  // namespace glimmora::testing
