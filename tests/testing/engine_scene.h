#pragma once
// Builders of engine scenes for the tests that draw them on the GPU: render targets, an
// orthographic camera and quad renders. Header-only, so that only tests that link the engine use
// them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/camera_component.h"
#include "platform/engine/render_component.h"
#include "platform/engine/render_target_entity.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform_component.h"

namespace glimmora::testing {

// A synchronous 2D target with colour and depth buffers, built; its viewport is the whole target
// unless given (x, y, width, height from the bottom-left corner).
inline engine::RenderTargetPtr EngineTarget(int width, int height,
                                            std::optional<maths::vector4> viewport = std::nullopt) {
  auto target = std::make_shared<engine::RenderTargetEntity>();
  const maths::vector2 size(static_cast<float>(width), static_cast<float>(height));
  target->PushMetadata(std::make_shared<engine::RenderTargetMetadata>(
      engine::RT_RENDER_TARGET_2D, engine::ST_SWAP_UNIQUE,
      viewport.value_or(maths::vector4(0, 0, size.x, size.y)), size));
  target->PushMetadata(std::make_shared<engine::ColorRenderBufferMetadata>(size));
  target->PushMetadata(std::make_shared<engine::DepthRenderBufferMetadata>(size));
  target->SetJobType(engine::JT_SYNCHRONOUS);
  EXPECT_TRUE(target->CreateResource());
  return target;
}

// An active orthographic camera one unit in front of the z = 0 plane, whose view spans [-1, 1];
// it draws into the target when one is given, else into the output.
inline engine::CameraPtr OrthoCamera(const engine::ScenePtr& scene, std::string name = "camera",
                                     int sequence = 0, bool culling = false,
                                     const engine::RenderTargetPtr& target = nullptr) {
  engine::NodePtr node = scene->CreateNode(engine::CT_NODE);
  node->SetName(std::move(name));
  node->CreateComponent(engine::CT_TRANSFORM);
  auto camera = std::static_pointer_cast<engine::CameraComponent>(node->CreateComponent(engine::CT_CAMERA));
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
inline engine::RenderPtr QuadRender(const engine::ScenePtr& scene, const std::string& material,
                                    bool flip = false) {
  engine::NodePtr node = scene->CreateNode(engine::CT_NODE);
  node->CreateComponent(engine::CT_TRANSFORM);
  auto render = std::static_pointer_cast<engine::RenderComponent>(node->CreateComponent(engine::CT_RENDER));
  render->PushMetadata(std::make_shared<engine::PathMetadata>(material));
  render->PushMetadata(engine::RenderObjectMeshMetadata::Quad(flip));
  return render;
}

}  // namespace glimmora::testing
