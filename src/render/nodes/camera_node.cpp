/*
 * Builds cameras in two ways: the public constructor makes a node with a camera component of its
 * own, while MakeView wraps an existing camera and borrows another wrapper's node and transform.
 * The component may be null in either case, so the calls here check it before use. A post effect's
 * wrapper is emptied only once the camera has deleted the effect behind it.
 */
#include "render/nodes/camera_node.h"

#include "core/logging.h"

namespace glimmora::render {

CameraNode::CameraNode(std::optional<maths::vector2> resolution) {
  SetName("CameraNode");
  camera = std::dynamic_pointer_cast<tamrixcore::CameraComponent>(CreateComponent(tamrixcore::CT_CAMERA));
  if (!camera) return;
  camera->SetSequenceCulling(true);
  if (resolution) camera->FixedResolution(*resolution);
}

std::shared_ptr<CameraNode> CameraNode::MakeView(const tamrixcore::CameraPtr& camera,
                                                 const TransNode& owner) {
  // The tag constructor is private and so out of reach of std::make_shared, hence the plain new.
  // It makes no camera component, which leaves the member free for the one passed in.
  std::shared_ptr<CameraNode> view(new CameraNode(ViewTag{}));
  view->camera = camera;
  view->node = owner.node;
  view->trans = owner.trans;
  view->position = owner.position;
  view->scale = owner.scale;
  return view;
}

std::shared_ptr<PostEffect> CameraNode::CreatePostEffect() {
  // Without a camera the caller still gets a wrapper, built from a null effect, so the returned
  // pointer itself is not null.
  return std::make_shared<PostEffect>(camera ? camera->CreatePostEffect() : nullptr);
}

void CameraNode::DeletePostEffect(PostEffect& effect) {
  if (!effect.post) return;
  // A wrapper of another camera's effect keeps it: clearing it would orphan a live effect.
  if (!camera || !camera->DeletePostEffect(effect.post)) {
    core::ERROR("CameraNode:DeletePostEffect: the post effect is not this camera's");
    return;
  }
  effect.post = nullptr;
}

void CameraNode::CreatePerspectiveProjection(float a, float b, std::optional<float> c,
                                             std::optional<float> d) {
  if (!camera) return;
  if (c && d)
    camera->CreatePerspectiveProjection(a, b, *c, *d);
  else
    camera->CreatePerspectiveProjection(a, b);
}

void CameraNode::CreateOrthographiProjection(float a, float b, std::optional<float> c,
                                             std::optional<float> d) {
  if (!camera) return;
  if (c && d)
    camera->CreateOrthographiProjection(a, b, *c, *d);
  else
    camera->CreateOrthographiProjection(a, b);
}

}  // namespace glimmora::render
