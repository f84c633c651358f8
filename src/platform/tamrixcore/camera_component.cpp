/*
 * Derives view and projection matrices from the host node's transform, the projection settings and
 * the resolution, and uses them for aiming, picking and visibility tests. The matrices are
 * computed anew on each request, so a moved node or a changed size shows in the next one without
 * an update step. A camera without a transform falls back on an eye matrix of its own. It also
 * owns its post effects and reserved frames, which Release lets go.
 */
#include "platform/tamrixcore/camera_component.h"

#include "platform/tamrixcore/component_factory.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "maths/view_camera.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& CameraComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("CameraComponent", &IComponent::Type(), ComponentFactory(CT_CAMERA));
  return *record;
}

// The values are stored as given; GetProject replaces unusable ones when it builds the matrix. An
// aspect of 0 or less there means the aspect of the current resolution.
void CameraComponent::CreatePerspectiveProjection(float fovDegrees, float aspect, float nearPlane,
                                                  float farPlane) {
  UseProjection(PJ_PERSPECTIVE, nearPlane, farPlane);
  fov_ = fovDegrees;
  aspect_ = aspect;
}

void CameraComponent::CreateOrthographiProjection(float width, float height, float nearPlane,
                                                  float farPlane) {
  UseProjection(PJ_ORTHOGRAPHIC, nearPlane, farPlane);
  orthoWidth_ = width;
  orthoHeight_ = height;
}

void CameraComponent::CreateRealCameraProjection(float nearPlane, float farPlane) {
  UseProjection(PJ_REAL_CAMERA, nearPlane, farPlane);
  aspect_ = 0.0f;
}

void CameraComponent::UseProjection(ProjectionType projection, float nearPlane, float farPlane) {
  projection_ = projection;
  near_ = nearPlane;
  far_ = farPlane;
}

float CameraComponent::Aspect() const {
  const maths::vector2 r = GetCameraResolution();
  // A size with a zero or negative side gives a square aspect, which also avoids a division by
  // zero.
  return r.x > 0.0f && r.y > 0.0f ? r.x / r.y : 1.0f;
}

maths::Matrix44 CameraComponent::GetProject() const {
  // A perspective needs a positive near plane and a far plane beyond it: stored values of 0 and 0
  // become 0.01 and 1.01.
  const float nearPlane = near_ > 0.0f ? near_ : 0.01f;
  const float farPlane = far_ > nearPlane ? far_ : nearPlane + 1.0f;
  switch (projection_) {
    case PJ_ORTHOGRAPHIC: {
      const float h = orthoHeight_ > 0.0f ? orthoHeight_ : 2.0f;
      // A missing width follows from the height: height 2 at 1920 by 1080 gives about 3.56.
      const float w = orthoWidth_ > 0.0f ? orthoWidth_ : h * Aspect();
      // Takes `near_` as stored, since an orthographic view does not divide by depth and its box
      // may begin at or behind the eye.
      return glm::ortho(-w / 2, w / 2, -h / 2, h / 2, near_, farPlane);
    }
    case PJ_REAL_CAMERA:
      return maths::ViewProjection(GetCameraResolution(), nearPlane, farPlane);
    case PJ_PERSPECTIVE:
    case PJ_NONE:
    default: {
      const float fov = fov_ > 0.0f && fov_ < 180.0f ? fov_ : 60.0f;
      const float aspect = aspect_ > 0.0f ? aspect_ : Aspect();
      return glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
    }
  }
}

float CameraComponent::GetFov() const {
  if (projection_ != PJ_REAL_CAMERA) return fov_;
  // This mode ignores `fov_`, so the vertical angle is worked out from the half height of the view
  // at depth 1: a half height of 1 gives 2 * atan(1), or 90 degrees.
  return glm::degrees(2.0f * std::atan(maths::HalfViewAtUnitDepth(GetCameraResolution()).y));
}

maths::Matrix44 CameraComponent::Eye() const {
  auto host = GetHostNode();
  auto transform = host ? host->GetComponentAs<TransformComponent>(CT_TRANSFORM) : nullptr;
  if (!transform) return ownEye_;
  // Built from rotation and position alone, so a scale on the node does not distort the view.
  maths::Matrix44 eye = glm::mat4_cast(transform->GetWorldRotation());
  eye[3] = maths::vector4(transform->GetWorldPosition(), 1.0f);
  return eye;
}

maths::Matrix44 CameraComponent::GetView() const {
  return glm::inverse(Eye());
}

void CameraComponent::LookAt(const maths::vector3& position, const maths::vector3& target,
                             const maths::vector3& up) {
  maths::vector3 forward = target - position;
  // Without a distance there is no direction, so the camera stays as it is.
  if (glm::length(forward) < 1e-6f) return;
  forward = glm::normalize(forward);
  // An `up` parallel to the view has a zero cross product, from which lookAt cannot build a frame.
  // Looking straight down with `up` = (0, 1, 0) therefore uses (0, 0, 1).
  maths::vector3 u = glm::length(glm::cross(forward, up)) < 1e-6f ? maths::vector3(0, 0, 1) : up;
  // lookAt gives the view matrix; its inverse is the eye matrix, the form Eye returns.
  const maths::Matrix44 eye = glm::inverse(glm::lookAt(position, position + forward, u));
  auto host = GetHostNode();
  auto transform = host ? host->GetComponentAs<TransformComponent>(CT_TRANSFORM) : nullptr;
  if (!transform) {
    ownEye_ = eye;
    return;
  }
  transform->SetWorldRotation(glm::quat_cast(maths::Matrix33(eye)));
  transform->SetWorldPosition(position);
}

// Forward and up are read before the move, so the camera keeps its direction and roll.
void CameraComponent::SetPosition(const maths::vector3& position) {
  const maths::vector3 forward = GetForward();
  LookAt(position, position + forward, GetUp());
}

// The fixed up axis means that any roll the camera had is lost.
void CameraComponent::SetForward(const maths::vector3& forward) {
  const maths::vector3 position = GetPosition();
  LookAt(position, position + forward, maths::vector3(0, 1, 0));
}

maths::vector3 CameraComponent::GetPosition() const {
  return maths::vector3(Eye()[3]);
}
maths::vector3 CameraComponent::GetForward() const {
  // The camera looks along the negative z axis of its own frame, hence the sign.
  return -glm::normalize(maths::vector3(Eye()[2]));
}
maths::vector3 CameraComponent::GetUp() const {
  return glm::normalize(maths::vector3(Eye()[1]));
}

bool CameraComponent::Recalculate() {
  return true;
}

// `point` is in normalized device coordinates, from -1 to 1 on both axes, with (0, 0) at the
// centre. It is carried back to the world at depths -1 and 1, and the ray starts on the near plane
// and runs towards the far one.
Ray CameraComponent::PickRay(const maths::vector2& point) const {
  const maths::Matrix44 inverse = glm::inverse(GetViewProj());
  maths::vector4 a = inverse * maths::vector4(point, -1.0f, 1.0f);
  maths::vector4 b = inverse * maths::vector4(point, 1.0f, 1.0f);
  // The inverse projection leaves a w other than 1, so both points need this division before they
  // can be subtracted.
  a /= a.w;
  b /= b.w;
  return {maths::vector3(a), glm::normalize(maths::vector3(b - a))};
}

bool CameraComponent::isVisible(const BoundingBox& box) const {
  return box.empty || isVisible(box, GetViewProj());
}

// A box is rejected only when all eight corners lie outside the same clip plane. This errs towards
// drawing: a box that is outside, but not wholly beyond any single plane, still counts as visible.
bool CameraComponent::isVisible(const BoundingBox& box, const maths::Matrix44& vp) const {
  if (box.empty) return true;
  maths::vector4 corners[8];
  for (int i = 0; i < 8; ++i) {
    const maths::vector3 c{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                           (i & 4) ? box.max.z : box.min.z};
    corners[i] = vp * maths::vector4(c, 1.0f);
  }
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      bool allOutside = true;
      for (const auto& c : corners) {
        // Tested before any division by w, so corners behind the eye, where w is negative, are not
        // mirrored into view. With w = 2, x = 1.5 is inside the right plane and x = 3 is outside.
        if (side * c[axis] <= c.w) {
          allOutside = false;
          break;
        }
      }
      if (allOutside) return false;
    }
  }
  return true;
}

// From here on the given size wins over an attached target, and a later ChangeResolution replaces
// the size without lifting the hold.
void CameraComponent::FixedResolution(const maths::vector2& size) {
  fixed_ = true;
  resolution_ = size;
}

void CameraComponent::ChangeResolution(const maths::vector2& size) {
  resolution_ = size;
}

maths::vector2 CameraComponent::GetCameraResolution() const {
  // A size set on the camera comes first, then the attached target's, then the framework's. Unless
  // fixed, a width of 0 means that no size was set.
  if (fixed_ || resolution_.x > 0.0f) return resolution_;
  if (auto target = GetAttachedRenderTarget()) return target->GetSize();
  return runtime::Current().Get<Engine>().GetFramework().GetResolution();
}

RenderTargetPtr CameraComponent::GetAttachedRenderTarget() const {
  // A released target counts as none, so the resolution falls through to the framework's.
  return target_ && !target_->isReleased() ? target_ : nullptr;
}

void CameraComponent::SetReserveFrames(bool keep) {
  reserveFrames_ = keep;
  if (!keep) {
    for (const auto& frame : reserved_) frame->Release();
    reserved_.clear();
    return;
  }
  // Frames already made are kept, so a second call with true does not resize them; turn them off
  // and on again for a new size.
  if (!reserved_.empty()) return;
  // Keeps each side at 1 or more, so that no frame is made with an empty size.
  const maths::vector2 size = glm::max(GetCameraResolution(), maths::vector2(1.0f));
  for (int i = 0; i < kReservedFrames; ++i) {
    auto frame = std::make_shared<RenderTargetEntity>();
    frame->PushMetadata(std::make_shared<RenderTargetMetadata>(
        RT_RENDER_TARGET_2D, ST_SWAP_UNIQUE, maths::vector4(0.0f, 0.0f, size.x, size.y), size));
    frame->MakeTextureAttachment(TA_COLOR_0);
    frame->SetJobType(JT_SYNCHRONOUS);
    frame->CreateResource();
    reserved_.push_back(frame);
  }
}

std::vector<TexturePtr> CameraComponent::GetReserveTextures() const {
  std::vector<TexturePtr> textures;
  for (const auto& frame : reserved_) textures.push_back(frame->GetAttachment(TA_COLOR_0));
  return textures;
}

RenderTargetPtr CameraComponent::NextReserveFrame() {
  if (reserved_.empty()) return nullptr;
  // Moves the last frame to the front: {A, B, C} becomes {C, A, B} and C is handed out, then B on
  // the next call. The oldest frame is thus reused, and GetReserveTextures lists the newest first.
  std::rotate(reserved_.rbegin(), reserved_.rbegin() + 1, reserved_.rend());
  return reserved_.front();
}

namespace {

bool RoomForPostEffect(const std::vector<PostEffectPtr>& effects) {
  if (effects.size() < CameraComponent::kMostPostEffects) return true;
  corelib::LogError("CameraComponent: a camera takes at most " +
                    std::to_string(CameraComponent::kMostPostEffects) + " post effects: one more is refused");
  return false;
}

}  // namespace

PostEffectPtr CameraComponent::CreatePostEffect() {
  if (!RoomForPostEffect(postEffects_)) return nullptr;
  auto effect = std::make_shared<PostEffectEntity>();
  // shared_from_this needs the camera to be held by a shared pointer already, so effects cannot be
  // made in its constructor.
  effect->SetCamera(std::static_pointer_cast<CameraComponent>(shared_from_this()));
  postEffects_.push_back(effect);
  return effect;
}

bool CameraComponent::AttachPostEffect(const PostEffectPtr& effect) {
  if (!effect || effect->isReleased()) return false;
  // Comes before the room check, so attaching an effect again to a full camera succeeds without an
  // error in the log.
  if (std::find(postEffects_.begin(), postEffects_.end(), effect) != postEffects_.end()) return true;
  // Checked before the effect leaves its former camera, so a refusal leaves it attached there.
  if (!RoomForPostEffect(postEffects_)) return false;
  if (auto other = effect->GetCamera(); other && other.get() != this) {
    auto& list = other->postEffects_;
    list.erase(std::remove(list.begin(), list.end(), effect), list.end());
  }
  effect->SetCamera(std::static_pointer_cast<CameraComponent>(shared_from_this()));
  postEffects_.push_back(effect);
  return true;
}

bool CameraComponent::DeletePostEffect(const PostEffectPtr& effect) {
  auto it = std::find(postEffects_.begin(), postEffects_.end(), effect);
  if (!effect || it == postEffects_.end()) return false;
  postEffects_.erase(it);
  effect->Release();
  return true;
}

// Matches the effect's name or, with the prefix stripped from both sides, its script path. The
// first match in order of attachment wins.
PostEffectPtr CameraComponent::FindPostEffect(std::string_view name) const {
  for (const auto& e : postEffects_)
    if (e->GetName() == name ||
        (!e->GetScriptPath().empty() && StripPathPrefix(e->GetScriptPath()) == StripPathPrefix(name)))
      return e;
  return nullptr;
}

std::vector<PostEffectPtr> CameraComponent::QueuedPostEffects() const {
  std::vector<PostEffectPtr> list;
  for (const auto& e : postEffects_)
    if (e->Active()) list.push_back(e);
  // The sort is stable, so effects with equal queue numbers keep the order in which they were
  // attached.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a->Queue() < b->Queue(); });
  return list;
}

bool CameraComponent::Takes(const RenderComponent& render) const {
  return Takes(render.DrawKeys());
}

bool CameraComponent::Draws(const RenderComponent& render) const {
  if (!Takes(render)) return false;
  // A render without RP_CULL skips the box test. Otherwise its box is first moved to world space,
  // where the view-projection matrix expects it.
  return !render.IsRenderProperty(RP_CULL) ||
         isVisible(render.GetBindBox().Transformed(WorldTransformOf(render)));
}

void CameraComponent::Release() {
  // Makes a second call harmless to what was already let go.
  if (isReleased()) return;
  for (const auto& e : postEffects_) e->Release();
  postEffects_.clear();
  SetReserveFrames(false);
  // The target is only let go of, not released, unlike the effects and reserved frames above.
  target_ = nullptr;
  IComponent::Release();
}

}  // namespace glimmora::tamrixcore
