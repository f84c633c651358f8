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
  std::shared_ptr<CameraNode> view(new CameraNode(ViewTag{}));
  view->camera = camera;
  view->node = owner.node;
  view->trans = owner.trans;
  view->position = owner.position;
  view->scale = owner.scale;
  return view;
}

std::shared_ptr<PostEffect> CameraNode::CreatePostEffect() {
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

void CameraNode::Activate() {
  if (camera) camera->Activate();
}
void CameraNode::Deactivate() {
  if (camera) camera->Deactivate();
}
void CameraNode::SetSequence(int sequence) {
  if (camera) camera->SetSequence(sequence);
}
int CameraNode::GetSequence() const {
  return camera ? camera->GetSequence() : 0;
}
void CameraNode::SetSequenceCulling(bool on) {
  if (camera) camera->SetSequenceCulling(on);
}
void CameraNode::AttachRenderTarget(const tamrixcore::RenderTargetPtr& target) {
  if (camera) camera->AttachRenderTarget(target);
}
void CameraNode::DetachRenderTarget() {
  if (camera) camera->DetachRenderTarget();
}
tamrixcore::RenderTargetPtr CameraNode::GetAttachedRenderTarget() const {
  return camera ? camera->GetAttachedRenderTarget() : nullptr;
}
void CameraNode::SetRenderWindow(const tamrixcore::RenderTargetPtr& window) {
  if (camera) camera->AttachRenderTarget(window);
}
bool CameraNode::SetLayerMaskNothing() {
  return camera && camera->SetLayerMaskNothing();
}
void CameraNode::AddLayerMask(tamrixcore::LayerMask mask) {
  if (camera) camera->AddLayerMask(mask);
}
void CameraNode::EraseLayerMask(tamrixcore::LayerMask mask) {
  if (camera) camera->EraseLayerMask(mask);
}
void CameraNode::CreateRealCameraProjection(float nearPlane, float farPlane) {
  if (camera) camera->CreateRealCameraProjection(nearPlane, farPlane);
}
void CameraNode::LookAt(const maths::vector3& position, const maths::vector3& target,
                        const maths::vector3& up) {
  if (camera) camera->LookAt(position, target, up);
}
void CameraNode::SetPosition(const maths::vector3& position) {
  if (camera) camera->SetPosition(position);
}
void CameraNode::SetForward(const maths::vector3& forward) {
  if (camera) camera->SetForward(forward);
}
maths::vector3 CameraNode::GetPosition() const {
  return camera ? camera->GetPosition() : maths::vector3(0.0f);
}
maths::vector3 CameraNode::GetForward() const {
  return camera ? camera->GetForward() : maths::vector3(0.0f, 0.0f, -1.0f);
}
maths::vector3 CameraNode::GetUp() const {
  return camera ? camera->GetUp() : maths::vector3(0.0f, 1.0f, 0.0f);
}
float CameraNode::GetNear() const {
  return camera ? camera->GetNear() : 0.0f;
}
float CameraNode::GetFar() const {
  return camera ? camera->GetFar() : 0.0f;
}
maths::Matrix44 CameraNode::GetView() const {
  return camera ? camera->GetView() : maths::Matrix44(1.0f);
}
maths::Matrix44 CameraNode::GetProject() const {
  return camera ? camera->GetProject() : maths::Matrix44(1.0f);
}
maths::Matrix44 CameraNode::GetViewProj() const {
  return camera ? camera->GetViewProj() : maths::Matrix44(1.0f);
}
tamrixcore::Ray CameraNode::PickRay(const maths::vector2& point) const {
  return camera ? camera->PickRay(point) : tamrixcore::Ray{};
}
bool CameraNode::isVisible(const tamrixcore::BoundingBox& box) const {
  return camera && camera->isVisible(box);
}
bool CameraNode::Recalculate() {
  return camera && camera->Recalculate();
}
maths::vector2 CameraNode::GetCameraResolution() const {
  return camera ? camera->GetCameraResolution() : maths::vector2(0.0f);
}
void CameraNode::ChangeResolution(const maths::vector2& size) {
  if (camera) camera->ChangeResolution(size);
}
bool CameraNode::SetClearFlag(int flags) {
  return camera && camera->SetClearFlag(flags);
}
void CameraNode::SetClearColor(const maths::Color& color) {
  if (camera) camera->SetClearColor(color);
}

}  // namespace glimmora::render
