/*
 * Manages the camera, target and slot tables common to the off-screen passes. SetFboSize builds
 * the target and the camera drawing into it, ResetBuffer records a slot's input, and Clear tears
 * down the camera, node and tables. After Clear a pass has no camera until SetFboSize runs again.
 */
#include "avatar/facemorph/render_pass.h"

#include <string>

#include "avatar/facemorph/defined.h"
#include "core/logging.h"
#include "render/targets/color_target.h"

namespace glimmora::avatar::facemorph {

std::pair<tamrixcore::RenderTargetPtr, tamrixcore::TexturePtr> RenderPassBase::_CreateRenderTarget(
    maths::vector2 size) {
  auto target = render::DescribeColorTarget({.size = size, .usage = tamrixcore::TU_READ});
  if (!target->CreateResource()) {
    core::ERROR("facemorph: a pass target of " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                " could not be made");
  }
  return {target, target->GetAttachment(tamrixcore::TA_COLOR_0)};
}

std::shared_ptr<render::CameraNode> RenderPassBase::MakePassCamera(int sequence,
                                                                   const tamrixcore::RenderTargetPtr& target,
                                                                   std::optional<maths::vector2> resolution) {
  auto camera = std::make_shared<render::CameraNode>(resolution);
  camera->Activate();
  camera->SetSequence(sequence);
  // Zero alpha keeps whatever the pass does not cover transparent in its output texture.
  camera->SetClearColor(maths::Color{0, 0, 0, 0});
  camera->AttachRenderTarget(target);
  return camera;
}

// Takes the owner's pointer by reference and empties it, so a repeated call does nothing.
void RenderPassBase::DestroyCamera(std::shared_ptr<render::CameraNode>& camera) {
  if (!camera) return;
  camera->Destroy();
  camera.reset();
}

void RenderPassBase::SetFboSize(maths::vector2 size) {
  core::LOG("SetFboSize");
  // The old camera goes before `rt` is replaced, so it is never left drawing into a target the
  // pass has dropped.
  DestroyCamera(morphCamera);
  auto [target, texture] = _CreateRenderTarget(size);
  rt = target;
  outputTex = texture;
  morphCamera = MakePassCamera(defined::SEQUENCE, rt, std::nullopt);
}

void RenderPassBase::ResetBuffer(int slot, const tamrixcore::TexturePtr& texture, maths::vector2 /*size*/,
                                 std::span<const float> landmarks) {
  texs[slot] = texture;
  // Copies the values, so the caller's list may end after the call.
  points[slot].assign(landmarks.begin(), landmarks.end());
}

void RenderPassBase::SetShow(bool show) {
  if (renderNode) renderNode->SetShow(show);
}

// Leaves `rt` and `outputTex` set, so GetTargetTexture still returns the last texture afterwards.
void RenderPassBase::Clear() {
  DestroyCamera(morphCamera);
  if (renderNode) {
    renderNode->Destroy();
    renderNode.reset();
  }
  points.clear();
  texs.clear();
  texCoords.clear();
}

}  // namespace glimmora::avatar::facemorph
