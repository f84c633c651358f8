#pragma once
// CameraComponent: a view of its scene. It sits at its node's world transform (looking down the
// node's negative z axis), projects with a perspective, orthographic or real-camera projection, and
// draws, once activated, the renders of its scene of its own resource type whose node shares a bit of
// its layer mask (and, with sequence culling, whose sequence equals its own) into the render target
// attached last, or the default output. Cameras draw in ascending sequence order; then their post effects in
// queue order.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/bounding_box.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/render_keys.h"
#include "platform/tamrixcore/render_target_entity.h"

namespace glimmora::tamrixcore {

class RenderComponent;

struct Ray {
  maths::vector3 origin{0.0f};
  maths::vector3 direction{0.0f, 0.0f, -1.0f};
};

class CameraComponent : public UnsteppedComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit CameraComponent(const std::shared_ptr<Node>& host) : UnsteppedComponent(CT_CAMERA, host) {}

  void Activate() { activated_ = true; }
  void Deactivate() { activated_ = false; }
  bool isActivated() const { return activated_; }
  // Activated and active in an active hierarchy: the camera draws this frame.
  bool isDrawing() const { return activated_ && isActiveHierarchy(); }

  int GetSequence() const { return sequence_; }
  void SetSequence(int sequence) { sequence_ = sequence; }
  bool GetSequenceCulling() const { return sequenceCulling_; }
  void SetSequenceCulling(bool on) { sequenceCulling_ = on; }
  // The resource type that groups this camera with the renders of the same type (the camera draws
  // no other); 0 unless set.
  int GetResourceType() const { return resourceType_; }
  void SetResourceType(int type) { resourceType_ = type; }

  LayerMask GetLayerMask() const { return layerMask_; }
  void SetLayerMask(LayerMask mask) { layerMask_ = mask; }
  void SetLayerMaskEverything() { layerMask_ = MC_MASK_EVERYTHING; }
  bool SetLayerMaskNothing() {
    layerMask_ = MC_MASK_NOTHING;
    return true;
  }
  void AddLayerMask(LayerMask mask) { layerMask_ |= mask; }
  void EraseLayerMask(LayerMask mask) { layerMask_ &= ~mask; }

  maths::Color GetClearColor() const { return clearColor_; }
  void SetClearColor(const maths::Color& c) { clearColor_ = c; }
  // The part of its target the camera clears (pixels from the bottom left: x, y, width, height),
  // for a camera whose readers read only that part: the rest keeps what it held. Absent: its whole
  // viewport; a box of no area clears nothing.
  const std::optional<maths::vector4>& GetClearBox() const { return clearBox_; }
  void SetClearBox(std::optional<maths::vector4> box) { clearBox_ = box; }
  int GetClearFlag() const { return clearFlag_; }
  bool SetClearFlag(int flags) {
    clearFlag_ = flags;
    return true;
  }

  // Projections. The two-number forms take near and far and fill the rest: a vertical field of view
  // of 60 degrees and the camera's aspect ratio, or a view two units high. The real-camera
  // projection is the pinhole camera of the camera's resolution that the head-pose solvers assume
  // (maths/view_camera.h: focal length the larger side, in pixels), so what is placed by a
  // solved head pose lands on the pixels it was solved from; at depth 1 its view spans
  // HalfViewAtUnitDepth of the resolution either side of the centre.
  void CreatePerspectiveProjection(float nearPlane, float farPlane) {
    CreatePerspectiveProjection(60.0f, 0.0f, nearPlane, farPlane);
  }
  void CreatePerspectiveProjection(float fovDegrees, float aspect, float nearPlane, float farPlane);
  void CreateOrthographiProjection(float nearPlane, float farPlane) {
    CreateOrthographiProjection(0.0f, 2.0f, nearPlane, farPlane);
  }
  void CreateOrthographiProjection(float width, float height, float nearPlane, float farPlane);
  void CreateRealCameraProjection(float nearPlane, float farPlane);
  ProjectionType GetProjectionType() const { return projection_; }
  float GetNear() const { return near_; }
  float GetFar() const { return far_; }
  // The vertical field of view in degrees (of the current resolution for the real-camera projection).
  float GetFov() const;
  // The projection's parts one by one, as a stored camera is read back (0 for the aspect and for an
  // orthographic width: the camera's own aspect).
  void SetProjectionType(ProjectionType type) { projection_ = type; }
  void SetNear(float nearPlane) { near_ = nearPlane; }
  void SetFar(float farPlane) { far_ = farPlane; }
  void SetFov(float fovDegrees) { fov_ = fovDegrees; }
  float GetAspect() const { return aspect_; }
  void SetAspect(float aspect) { aspect_ = aspect; }
  float GetOrthographicWidth() const { return orthoWidth_; }
  float GetOrthographicHeight() const { return orthoHeight_; }
  void SetOrthographicWidth(float width) { orthoWidth_ = width; }
  void SetOrthographicHeight(float height) { orthoHeight_ = height; }

  // Placement, through the node's transform (the camera keeps its own when its node has none).
  void LookAt(const maths::vector3& position, const maths::vector3& target, const maths::vector3& up);
  void SetPosition(const maths::vector3& position);
  void SetForward(const maths::vector3& forward);
  maths::vector3 GetPosition() const;
  maths::vector3 GetForward() const;
  maths::vector3 GetUp() const;

  maths::Matrix44 GetView() const;
  maths::Matrix44 GetProject() const;
  maths::Matrix44 GetViewProj() const { return GetProject() * GetView(); }
  // The inverse of GetViewProj: from clip space back to the world.
  maths::Matrix44 GetUnViewProj() const { return glm::inverse(GetViewProj()); }
  // Recomputes the projection for the current resolution; true.
  bool Recalculate();
  // The ray through a point of the view in relative coordinates ([-1, 1], y up).
  Ray PickRay(const maths::vector2& point) const;
  // Whether a world-space box lies at least partly inside the view (of `viewProj`, the camera's
  // GetViewProj() of this moment, when a caller has it already).
  bool isVisible(const BoundingBox& box) const;
  bool isVisible(const BoundingBox& box, const maths::Matrix44& viewProj) const;

  // Resolution: fixed when set, else that of the attached target, else the framework's.
  void FixedResolution(const maths::vector2& size);
  bool isFixedResolution() const { return fixed_; }
  maths::vector2 GetCameraResolution() const;
  void ChangeResolution(const maths::vector2& size);
  // The view's size in pixels, as a host reports it (the resolution, with ChangeResolution's rules).
  void ResizeView(float width, float height) { ChangeResolution(maths::vector2(width, height)); }

  void AttachRenderTarget(const RenderTargetPtr& target) { target_ = target; }
  void DetachRenderTarget() { target_ = nullptr; }
  RenderTargetPtr GetAttachedRenderTarget() const;
  // How many colour attachments the camera renders (1 or 2): with 2 its materials' second output
  // (data beside the picture, docs/formats.md) reaches its post effects as TA_COLOR_1 of Scene. A
  // target of two colour attachments makes it 2 as well.
  void SetColorAttachmentCount(int count) { colours_ = count >= 2 ? 2 : 1; }
  int GetColorAttachmentCount() const { return colours_; }

  // Past frames. While IsReserveFrames the camera keeps kReservedFrames render targets of its
  // resolution (each with a colour attachment), newest first; the drawer takes the oldest with
  // NextReserveFrame after a frame to copy that frame into it, which makes it the newest. Turning it
  // off drops them.
  static constexpr int kReservedFrames = 3;
  void SetReserveFrames(bool keep);
  bool IsReserveFrames() const { return reserveFrames_; }
  const std::vector<RenderTargetPtr>& GetReserveFrames() const { return reserved_; }
  // The colour textures of GetReserveFrames, in the same order.
  std::vector<TexturePtr> GetReserveTextures() const;
  // The oldest past frame, moved to the front; null while frames are not kept.
  RenderTargetPtr NextReserveFrame();

  // Post effects: at most kMostPostEffects on one camera (docs/formats.md); past them CreatePostEffect
  // answers null and AttachPostEffect false, with a logged error.
  static constexpr std::size_t kMostPostEffects = 64;
  PostEffectPtr CreatePostEffect();
  // False when the effect is not this camera's.
  bool DeletePostEffect(const PostEffectPtr& effect);
  bool AttachPostEffect(const PostEffectPtr& effect);
  // The effect of that name (its script's file name), or of that script path, or null.
  PostEffectPtr FindPostEffect(std::string_view name) const;
  const std::vector<PostEffectPtr>& PostEffects() const { return postEffects_; }
  // The enabled, initialised effects in ascending queue order (stable for equal queues).
  std::vector<PostEffectPtr> QueuedPostEffects() const;

  // Whether this camera draws the render: layer mask, sequence culling, RP_SHOW, readiness, and
  // with RP_CULL its bounding box in the view.
  bool Draws(const RenderComponent& render) const;
  // The same before the view test: whether the render is one this camera takes.
  bool Takes(const RenderComponent& render) const;
  bool Takes(const RenderKeys& keys) const {
    return keys.shown && keys.resourceType == resourceType_ && (keys.layer & layerMask_) != 0 &&
           (!sequenceCulling_ || keys.sequence == sequence_);
  }

  void Release() override;

 private:
  maths::Matrix44 Eye() const;  // camera to world, without scale
  float Aspect() const;
  // What every Create...Projection sets: the kind and the clip planes.
  void UseProjection(ProjectionType projection, float nearPlane, float farPlane);

  bool activated_ = false;
  int sequence_ = 0;
  bool sequenceCulling_ = false;
  int resourceType_ = 0;
  LayerMask layerMask_ = MC_MASK_EVERYTHING;
  maths::Color clearColor_{0.0f, 0.0f, 0.0f, 1.0f};
  int clearFlag_ = CF_COLOR | CF_DEPTH;
  std::optional<maths::vector4> clearBox_;
  ProjectionType projection_ = PJ_PERSPECTIVE;
  float fov_ = 60.0f, aspect_ = 0.0f, orthoWidth_ = 0.0f, orthoHeight_ = 2.0f;
  float near_ = 0.1f, far_ = 100.0f;
  maths::Matrix44 ownEye_{1.0f};
  bool fixed_ = false;
  maths::vector2 resolution_{0.0f};
  RenderTargetPtr target_;
  int colours_ = 1;
  std::vector<PostEffectPtr> postEffects_;
  bool reserveFrames_ = false;
  std::vector<RenderTargetPtr> reserved_;
};

using CameraPtr = std::shared_ptr<CameraComponent>;

}  // namespace glimmora::tamrixcore
