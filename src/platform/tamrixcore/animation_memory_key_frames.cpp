// The run-time key-frame sets of the animation component.
#include <algorithm>

#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {

// Assigning a fresh set drops whatever the name held before: its curves and keys, its playing flag
// and its work times. Curves can be created only under a name that went through here.
void AnimationComponent::CreateMemoryKeyFrame(const std::string& name) {
  memory_[name] = MemoryKeyFrames{};
}

bool AnimationComponent::CreateCurve(const std::string& name, TransformComponent* transform,
                                     const std::string& property) {
  auto it = memory_.find(name);
  if (it == memory_.end() || !transform || !TransformProperty(*transform, property)) return false;
  MemoryKeyFrames& set = it->second;
  // The property is listed only the first time, so creating its curve again empties the keys and
  // changes the transform without listing the property twice.
  if (!set.curves.count(property)) set.properties.push_back(property);
  set.curves[property] = KeyFrameCurve{transform, {}};
  return true;
}

bool AnimationComponent::AddKeyFrameToCurve(TransformComponent* transform, const std::string& name,
                                            const std::string& property, double time) {
  auto it = memory_.find(name);
  if (it == memory_.end() || !transform) return false;
  auto curve = it->second.curves.find(property);
  const std::optional<double> value = TransformProperty(*transform, property);
  if (curve == it->second.curves.end() || !value) return false;
  // Keys stay in the order of the calls. SetCurrentTimeToEnd takes the last key as the curve's
  // end, so times have to rise from call to call.
  curve->second.keys.emplace_back(time, *value);
  return true;
}

// A memory set wins over a clip of the same name; any other name goes on to the two-argument Play.
bool AnimationComponent::Play(const std::string& name) {
  auto it = memory_.find(name);
  if (it == memory_.end()) return Play(name, PT_FORWARD);
  it->second.playing = true;
  playedMemory_ = name;
  return true;
}

void AnimationComponent::SetCurrentTimeToEnd() {
  auto it = memory_.find(playedMemory_);
  if (it == memory_.end()) return;
  // The longest curve decides: with last keys at 1.5 and 4.0 the position becomes 4.0, and with no
  // keys at all it becomes 0.
  double end = 0.0;
  for (const auto& [property, curve] : it->second.curves)
    if (!curve.keys.empty()) end = std::max(end, curve.keys.back().first);
  it->second.position = end;
}

bool AnimationComponent::SetAnimationWorkTime(const std::string& name, double start, double end) {
  auto it = memory_.find(name);
  if (it == memory_.end()) return false;
  it->second.workStart = start;
  it->second.workEnd = end;
  return true;
}

const MemoryKeyFrames* AnimationComponent::MemoryKeyFrame(const std::string& name) const {
  auto it = memory_.find(name);
  return it == memory_.end() ? nullptr : &it->second;
}

int AnimationComponent::PoseAtVideoTime(double seconds) {
  int posed = 0;
  for (auto& [name, set] : memory_) {
    // Both ends of the work time count as inside it. A set working from 2 to 5 is posed at 3.5
    // with position 1.5, and one outside its window keeps its last position.
    if (!set.playing || seconds < set.workStart || seconds > set.workEnd) continue;
    set.position = seconds - set.workStart;
    for (const auto& [property, curve] : set.curves) {
      const std::optional<double> value = curve.ValueAt(set.position);
      if (value && curve.transform) SetTransformProperty(*curve.transform, property, *value);
    }
    ++posed;
  }
  return posed;
}

}  // namespace glimmora::tamrixcore
