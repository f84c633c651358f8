/*
 * Poses a skeleton's joints from sampled key frames, either from one set or as a mix of two.
 * ApplyKeyFrames writes straight into the joints' local transforms, and BlendKeyFrames uses those
 * transforms as its working storage, applying one set, copying the result, applying the other and
 * mixing. LoadKeyFrames supplies the immutable, shareable data that both can read.
 */
#include "platform/tamrixcore/key_frame_pose.h"
#include "platform/tamrixcore/mesh_resources.h"

#include <algorithm>
#include <cmath>

#include "platform/corelib/log.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {
namespace {

// An empty channel leaves that part of the transform as it was. A filled one must hold values at
// both a and b, as the indexes are not checked here.
template <class T, class Mix>
void Sample(const std::vector<T>& values, std::size_t a, std::size_t b, float t, Mix mix, auto set) {
  if (values.empty()) return;
  set(mix(values[a], values[b], t));
}

}  // namespace

void ApplyKeyFrames(const SkeletonComponent& skeleton, const meshfile::KeyFrames& frames, double frame) {
  // A frame count of 0 has to leave before the subtraction below, which would have no last frame
  // to give; a NaN or infinite frame leaves the pose untouched.
  if (frames.frameCount == 0 || !std::isfinite(frame)) return;
  const double last = static_cast<double>(frames.frameCount - 1);
  const double at = std::clamp(frame, 0.0, last);
  const auto a = static_cast<std::size_t>(std::floor(at));
  // With 4 frames, frame 2.25 gives a = 2, b = 3, t = 0.25, while frame 9 is clamped to 3 and
  // gives a = b = 3, t = 0, never reading past the end.
  const std::size_t b = std::min<std::size_t>(a + 1, frames.frameCount - 1);
  const auto t = static_cast<float>(at - static_cast<double>(a));
  for (const meshfile::Track& track : frames.tracks) {
    NodePtr joint = skeleton.GetJoint(track.joint);
    auto transform = joint ? joint->GetComponentAs<TransformComponent>(CT_TRANSFORM) : nullptr;
    if (!transform) continue;
    auto lerp = [](const maths::vector3& x, const maths::vector3& y, float k) { return glm::mix(x, y, k); };
    Sample(track.translations, a, b, t, lerp,
           [&](const maths::vector3& v) { transform->SetLocalPosition(v); });
    Sample(track.scales, a, b, t, lerp, [&](const maths::vector3& v) { transform->SetLocalScale(v); });
    Sample(
        track.rotations, a, b, t,
        [](const maths::Quaternion& x, const maths::Quaternion& y, float k) { return glm::slerp(x, y, k); },
        [&](const maths::Quaternion& q) { transform->SetLocalRotation(q); });
  }
}

void BlendKeyFrames(const SkeletonComponent& skeleton, const meshfile::KeyFrames& from, double fromFrame,
                    const meshfile::KeyFrames& to, double toFrame, double weight) {
  struct Posed {
    std::shared_ptr<TransformComponent> transform;
    maths::vector3 position, scale;
    maths::Quaternion rotation;
  };
  ApplyKeyFrames(skeleton, from, fromFrame);
  // The first pose must be copied before the second call overwrites it. Only joints with a track
  // in `from` are kept, so a joint found only in `to` takes that pose whatever the weight.
  std::vector<Posed> first;
  first.reserve(from.tracks.size());
  for (const meshfile::Track& track : from.tracks) {
    NodePtr joint = skeleton.GetJoint(track.joint);
    auto transform = joint ? joint->GetComponentAs<TransformComponent>(CT_TRANSFORM) : nullptr;
    if (transform)
      first.push_back({transform, transform->GetLocalPosition(), transform->GetLocalScale(),
                       transform->GetLocalRotation()});
  }
  ApplyKeyFrames(skeleton, to, toFrame);
  // A weight that is not finite counts as 1, the full `to` pose.
  const auto k = static_cast<float>(std::clamp(std::isfinite(weight) ? weight : 1.0, 0.0, 1.0));
  for (const Posed& p : first) {
    // With weight 0.25, a coordinate going from 0 to 4 ends at 1. A joint without a track in `to`
    // still holds its `from` pose, so mixing changes nothing.
    p.transform->SetLocalPosition(glm::mix(p.position, p.transform->GetLocalPosition(), k));
    p.transform->SetLocalScale(glm::mix(p.scale, p.transform->GetLocalScale(), k));
    p.transform->SetLocalRotation(glm::slerp(p.rotation, p.transform->GetLocalRotation(), k));
  }
}

std::shared_ptr<const meshfile::KeyFrames> LoadKeyFrames(const std::string& path) {
  std::string error;
  auto frames = ReadKeyFramesResource(path, error);
  if (!frames) {
    corelib::LogError("AnimationComponent: cannot load the key frames " + path +
                      (error.empty() ? "" : ": " + error));
    return nullptr;
  }
  return std::make_shared<const meshfile::KeyFrames>(std::move(*frames));
}

}  // namespace glimmora::tamrixcore
