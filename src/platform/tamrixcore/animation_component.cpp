#include "platform/tamrixcore/animation_component.h"

#include "platform/tamrixcore/component_factory.h"

namespace glimmora::tamrixcore {

const core::NativeTypeRecord& AnimationComponent::Type() {
  static const core::NativeTypeRecord& record =
      RegisterEngineType("AnimationComponent", &IComponent::Type(), ComponentFactory(CT_ANIMATION));
  return record;
}

void AnimationComponent::AddAnimation(const std::string& name, std::int64_t frames, double frameRate) {
  clips_[name] = {frames, frameRate};
  if (current_.empty() || current_ == name) {
    current_ = name;
    clock_.SetFrames(frames, frameRate);
  }
}

bool AnimationComponent::SetCurrentAnimation(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) return false;
  current_ = name;
  clock_.SetFrames(it->second.first, it->second.second);
  clock_.Reset();
  return true;
}

std::vector<std::string> AnimationComponent::GetAnimationNames() const {
  std::vector<std::string> names;
  for (const auto& [name, clip] : clips_) names.push_back(name);
  return names;
}

bool AnimationComponent::CreateResource() {
  if (AutoPlay) Play();
  return true;
}

}  // namespace glimmora::tamrixcore
