/*
 * Moves the camera between preset offsets and turns or raises the avatar. PlaceCamera rebuilds the
 * camera's position from three stored parts: the base read in Attach, the preset offset and the
 * distance along the view axis. A transition and a MoveCamera call can therefore overlap without
 * one wiping out the other. SwitchViewConfig sets up a transition and Advance carries it on by the
 * frame time. Attach has to come first, since the nodes and the base come from it.
 */
#include "platform/avatarapp/view_controller.h"

#include <algorithm>
#include <cmath>

#include "core/logging.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::avatarapp {
namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Null once the node has expired or been released, so callers test the result. The pointer does
// not keep the node alive.
tamrixcore::TransformComponent* TransformOf(const std::weak_ptr<tamrixcore::Node>& node) {
  const tamrixcore::NodePtr held = node.lock();
  return held && !held->isReleased() ? held->GetTransform() : nullptr;
}

}  // namespace

std::optional<maths::vector3> VtuberViewController::Preset(const std::string& key) {
  if (key == "Prepare") return maths::vector3(0.0f, 0.0f, 0.0f);
  if (key == "Dressing") return maths::vector3(0.0f, 0.0f, 0.5f);
  if (key == "FaceEdit") return maths::vector3(0.0f, 0.1f, -0.5f);
  if (key == "ViewBG") return maths::vector3(0.0f, 0.0f, 1.5f);
  if (key == "Living") return maths::vector3(0.0f, 0.0f, 0.25f);
  return std::nullopt;
}

void VtuberViewController::Attach(const tamrixcore::NodePtr& avatar, const tamrixcore::NodePtr& camera) {
  avatar_ = avatar;
  camera_ = camera;
  if (tamrixcore::TransformComponent* transform = TransformOf(camera_))
    cameraBase_ = transform->GetLocalPosition();
}

bool VtuberViewController::SwitchViewConfig(const std::string& key, double time) {
  const std::optional<maths::vector3> preset = Preset(key);
  if (!preset) {
    core::ERROR("VtuberViewController: no view configuration " + key + "; the view stays");
    return false;
  }
  // Starting from the present offset avoids a jump when a switch interrupts another: halfway from
  // Prepare to Dressing, the new line begins at z 0.25.
  from_ = offset_;
  to_ = *preset;
  elapsed_ = 0;
  duration_ = std::max(time, 0.0);
  // Advance returns at once for a zero duration, so the offset has to land here.
  if (duration_ == 0) offset_ = to_;
  PlaceCamera();
  return true;
}

void VtuberViewController::Advance(double frameTime) {
  // This also keeps a zero duration out of the division below.
  if (elapsed_ >= duration_) return;
  elapsed_ = std::min(duration_, elapsed_ + std::max(frameTime, 0.0));
  const float t = static_cast<float>(elapsed_ / duration_);
  offset_ = from_ + (to_ - from_) * t;
  PlaceCamera();
}

void VtuberViewController::RotateAvatar(double degrees) {
  tamrixcore::TransformComponent* transform = TransformOf(avatar_);
  if (!transform) return;
  const maths::Quaternion turn =
      maths::RotateAxis({0.0f, 1.0f, 0.0f}, static_cast<float>(degrees) * kDegrees);
  // The turn stands on the left so that it is about the world's vertical, not the avatar's own
  // tilted axis.
  transform->SetWorldRotation(turn * transform->GetWorldRotation());
}

void VtuberViewController::MoveAvatar(double units) {
  tamrixcore::TransformComponent* transform = TransformOf(avatar_);
  if (!transform) return;
  maths::vector3 position = transform->GetLocalPosition();
  position.y += static_cast<float>(units * kRaisePerUnit);
  transform->SetLocalPosition(position);
}

void VtuberViewController::MoveCamera(double along) {
  along_ = along;
  PlaceCamera();
}

void VtuberViewController::PlaceCamera() {
  tamrixcore::TransformComponent* transform = TransformOf(camera_);
  if (!transform) return;
  const maths::vector3 forward = transform->GetLocalRotation() * maths::vector3(0.0f, 0.0f, -1.0f);
  transform->SetLocalPosition(cameraBase_ + offset_ + forward * static_cast<float>(along_));
}

}  // namespace glimmora::avatarapp
