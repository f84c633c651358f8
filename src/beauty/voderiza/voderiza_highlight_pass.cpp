/*
 * Builds the scene's highlight camera and binds it to a render target. Creation and later
 * retargeting go through one function, so the resolution and the attached target change together
 * in both cases.
 */
#include "beauty/voderiza/voderiza_highlight_pass.h"

#include "platform/tamrixcore/camera_component.h"

namespace glimmora::beauty::voderiza {
namespace {

std::shared_ptr<tamrixcore::CameraComponent> CameraOf(const tamrixcore::NodePtr& node) {
  return node && !node->isReleased()
             ? node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA)
             : nullptr;
}

}  // namespace

tamrixcore::NodePtr MakeHighlightCamera(const tamrixcore::ScenePtr& scene,
                                        const tamrixcore::RenderTargetPtr& target) {
  if (!scene) return nullptr;
  const tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  node->SetName(kHighlightCameraName);
  auto camera =
      std::dynamic_pointer_cast<tamrixcore::CameraComponent>(node->CreateComponent(tamrixcore::CT_CAMERA));
  // A node without a camera component is still returned; retargeting it later does nothing.
  if (!camera) return node;
  camera->SetSequence(kHighlightSequence);
  camera->SetResourceType(kHighlightResourceType);
  camera->CreatePerspectiveProjection(0.1f, 100.0f);
  camera->LookAt({0, 0, 1}, {0, 0, 0}, {0, 1, 0});
  camera->Recalculate();
  camera->SetClearColor(maths::Color{0, 0, 0, 1});
  // A given target and its resolution are in place before Activate, so the camera does not start
  // without them.
  RetargetHighlightCamera(node, target);
  camera->Activate();
  return node;
}

void RetargetHighlightCamera(const tamrixcore::NodePtr& node, const tamrixcore::RenderTargetPtr& target) {
  const auto camera = CameraOf(node);
  if (!camera || !target) return;
  camera->FixedResolution(target->GetSize());
  camera->AttachRenderTarget(target);
}

}  // namespace glimmora::beauty::voderiza
