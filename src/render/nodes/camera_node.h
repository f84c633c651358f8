#pragma once
// CameraNode: a TransNode with a camera component. Sequence culling is on from the start: the camera
// draws only the renders whose sequence equals its own, which is what lets each layer of the render
// queue have a camera and renders of its own. A camera may be fixed to a resolution (the size of the
// target it draws into) and hands out its post effects wrapped as PostEffect.
//
// A light's shadow cameras are handed out as CameraNode views: their `camera` is the light's shadow
// camera, while `node`, `trans`, `position` and `scale` are the light wrapper's own, so a view's
// camera operations act on the shadow camera and its transform operations move the light.
#include <memory>
#include <optional>

#include "platform/tamrixcore/camera_component.h"
#include "render/nodes/post_effect.h"
#include "render/nodes/trans_node.h"

namespace glimmora::render {

class CameraNode : public TransNode {
 public:
  // TransNode's constructor; names the node "CameraNode", makes the camera and switches sequence
  // culling on; with a resolution, fixes the camera to it.
  explicit CameraNode(std::optional<maths::vector2> resolution = std::nullopt);

  // A view over a camera that another wrapper owns, sharing that wrapper's node, transform and vectors.
  static std::shared_ptr<CameraNode> MakeView(const tamrixcore::CameraPtr& camera, const TransNode& owner);

  tamrixcore::CameraPtr camera;

  std::shared_ptr<PostEffect> CreatePostEffect();
  // Deletes the wrapper's effect from the camera and clears the wrapper's `post`. An effect of another
  // camera is left alone (logged), and so is its wrapper.
  void DeletePostEffect(PostEffect& effect);

  // With both a third and a fourth number, the camera's four-number form; otherwise the two-number
  // form with the first two (near and far), any third number dropped.
  void CreatePerspectiveProjection(float a, float b, std::optional<float> c = std::nullopt,
                                   std::optional<float> d = std::nullopt);
  void CreateOrthographiProjection(float a, float b, std::optional<float> c = std::nullopt,
                                   std::optional<float> d = std::nullopt);

  // The camera component, not the node: callers hand it to the engine as a main camera.
  tamrixcore::CameraPtr GetNode() const { return camera; }
  // The native node, whose Active flag callers switch.
  tamrixcore::NodePtr GetCameraNode() const { return node; }

  // Straight to the camera component.
  void Activate() {
    if (camera) camera->Activate();
  }
  void Deactivate() {
    if (camera) camera->Deactivate();
  }
  void SetSequence(int sequence) {
    if (camera) camera->SetSequence(sequence);
  }
  int GetSequence() const { return camera ? camera->GetSequence() : 0; }
  void SetSequenceCulling(bool on) {
    if (camera) camera->SetSequenceCulling(on);
  }
  void AttachRenderTarget(const tamrixcore::RenderTargetPtr& target) {
    if (camera) camera->AttachRenderTarget(target);
  }
  void DetachRenderTarget() {
    if (camera) camera->DetachRenderTarget();
  }
  tamrixcore::RenderTargetPtr GetAttachedRenderTarget() const {
    return camera ? camera->GetAttachedRenderTarget() : nullptr;
  }
  // A window to draw into is a render target of the main type.
  void SetRenderWindow(const tamrixcore::RenderTargetPtr& window) {
    if (camera) camera->AttachRenderTarget(window);
  }
  bool SetLayerMaskNothing() { return camera && camera->SetLayerMaskNothing(); }
  void AddLayerMask(tamrixcore::LayerMask mask) {
    if (camera) camera->AddLayerMask(mask);
  }
  void EraseLayerMask(tamrixcore::LayerMask mask) {
    if (camera) camera->EraseLayerMask(mask);
  }
  void CreateRealCameraProjection(float nearPlane, float farPlane) {
    if (camera) camera->CreateRealCameraProjection(nearPlane, farPlane);
  }
  void LookAt(const maths::vector3& position, const maths::vector3& target, const maths::vector3& up) {
    if (camera) camera->LookAt(position, target, up);
  }
  void SetPosition(const maths::vector3& position) {
    if (camera) camera->SetPosition(position);
  }
  void SetForward(const maths::vector3& forward) {
    if (camera) camera->SetForward(forward);
  }
  maths::vector3 GetPosition() const { return camera ? camera->GetPosition() : maths::vector3(0.0f); }
  maths::vector3 GetForward() const {
    return camera ? camera->GetForward() : maths::vector3(0.0f, 0.0f, -1.0f);
  }
  maths::vector3 GetUp() const { return camera ? camera->GetUp() : maths::vector3(0.0f, 1.0f, 0.0f); }
  float GetNear() const { return camera ? camera->GetNear() : 0.0f; }
  float GetFar() const { return camera ? camera->GetFar() : 0.0f; }
  maths::Matrix44 GetView() const { return camera ? camera->GetView() : maths::Matrix44(1.0f); }
  maths::Matrix44 GetProject() const { return camera ? camera->GetProject() : maths::Matrix44(1.0f); }
  maths::Matrix44 GetViewProj() const { return camera ? camera->GetViewProj() : maths::Matrix44(1.0f); }
  tamrixcore::Ray PickRay(const maths::vector2& point) const {
    return camera ? camera->PickRay(point) : tamrixcore::Ray{};
  }
  bool isVisible(const tamrixcore::BoundingBox& box) const { return camera && camera->isVisible(box); }
  bool Recalculate() { return camera && camera->Recalculate(); }
  maths::vector2 GetCameraResolution() const {
    return camera ? camera->GetCameraResolution() : maths::vector2(0.0f);
  }
  void ChangeResolution(const maths::vector2& size) {
    if (camera) camera->ChangeResolution(size);
  }
  bool SetClearFlag(int flags) { return camera && camera->SetClearFlag(flags); }
  void SetClearColor(const maths::Color& color) {
    if (camera) camera->SetClearColor(color);
  }

 private:
  explicit CameraNode(ViewTag tag) : TransNode(tag) {}
};

}  // namespace glimmora::render
