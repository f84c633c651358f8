/*
 * Plays named clips through one AnimationClock and poses the skeleton of the same node from the
 * current one. Paths queued by PushMetadata wait until CreateResource loads them and registers
 * each as a clip under its path; that shared key lets ApplyPose find the frames of the current
 * clip. On an update either the state machines or the clock drive the pose, not both.
 */
#include "platform/tamrixcore/animation_component.h"

#include <algorithm>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/key_frame_pose.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/transform_component.h"
#include "value/table.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& AnimationComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("AnimationComponent", &IComponent::Type(), ComponentFactory(CT_ANIMATION));
  return *record;
}

// Replacing a clip keeps the loop flag it was given. If it is the current one, the clock takes the
// new length at once, with the interval back to the whole clip and the position clamped into it.
void AnimationComponent::AddAnimation(const std::string& name, std::int64_t frames, double frameRate) {
  ClipEntry& clip = clips_[name];
  clip.frames = frames;
  clip.frameRate = frameRate;
  if (current_.empty() || current_ == name) {
    current_ = name;
    clock_.SetFrames(frames, frameRate);
  }
}

bool AnimationComponent::SetCurrentAnimation(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) return false;
  current_ = name;
  clock_.SetFrames(it->second.frames, it->second.frameRate);
  clock_.Reset();
  // A clip without a flag of its own keeps the clock's present setting.
  if (it->second.loop) clock_.Loop = *it->second.loop;
  return true;
}

value::Value AnimationComponent::GetAnimations() const {
  auto table = value::Table::Make();
  for (const auto& [name, clip] : clips_) table->rawset(name, value::Int(clip.frames));
  return value::Value(table);
}

bool AnimationComponent::Loop(const std::string& name, bool isLoop) {
  auto it = clips_.find(name);
  if (it == clips_.end()) return false;
  it->second.loop = isLoop;
  if (name == current_) clock_.Loop = isLoop;
  return true;
}

bool AnimationComponent::Play(const std::string& name, std::int64_t playType) {
  if (!SetCurrentAnimation(name)) return false;
  // Any value but PT_BACKWARD plays forward.
  clock_.Direction = playType == PT_BACKWARD ? PT_BACKWARD : PT_FORWARD;
  clock_.Play();
  return true;
}

value::Value AnimationComponent::StateMachineValue(const std::string& name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? value::Value() : it->second;
}

std::vector<std::string> AnimationComponent::GetAnimationNames() const {
  std::vector<std::string> names;
  for (const auto& [name, clip] : clips_) names.push_back(name);
  return names;
}

bool AnimationComponent::PushMetadata(const MetadataPtr& metadata) {
  auto file = std::dynamic_pointer_cast<const KeyFrameFileMetaData>(metadata);
  if (!file) {
    corelib::LogError("AnimationComponent: PushMetadata takes key-frame files");
    return false;
  }
  SkinningKind = file->Kind;
  // Queued even when the path is already listed, so pushing a file again reloads it; filePaths_
  // names it once.
  pending_.push_back(file->Path);
  if (std::find(filePaths_.begin(), filePaths_.end(), file->Path) == filePaths_.end())
    filePaths_.push_back(file->Path);
  return true;
}

void AnimationComponent::SetAnimationFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths)
    if (!path.empty() && std::find(filePaths_.begin(), filePaths_.end(), path) == filePaths_.end())
      PushMetadata(std::make_shared<KeyFrameFileMetaData>(SkinningKind, 1, path));
}

bool AnimationComponent::CreateResource() {
  bool all = !isReleased();
  for (const std::string& path : pending_) {
    auto frames = LoadKeyFrames(path);
    if (!frames) {
      // The failed path leaves the queue with the others below, so it has to be pushed again to be
      // retried.
      all = false;
      continue;
    }
    files_[path] = frames;
    AddAnimation(path, frames->frameCount, frames->frameRate);
  }
  pending_.clear();
  ApplyPose();
  if (AutoPlay) Play();
  return all;
}

void AnimationComponent::ApplyPose() const {
  if (files_.empty()) return;  // clips added by hand keep frames only
  auto it = files_.find(current_);
  if (it == files_.end()) return;
  const meshfile::KeyFrames& frames = *it->second;
  // The frame is fractional: 0.25 s at 30 per second gives 7.5.
  const double frame = clock_.Time() * clock_.FrameRate();
  PoseSkeleton([&](const SkeletonComponent& skeleton) { ApplyKeyFrames(skeleton, frames, frame); });
}

void AnimationComponent::PoseSkeleton(const std::function<void(const SkeletonComponent&)>& pose) const {
  NodePtr host = GetHostNode();
  auto skeleton = host ? host->GetComponentAs<SkeletonComponent>(CT_SKELETON) : nullptr;
  if (!skeleton) return;
  // Masked transforms keep what they had before the clip's pose.
  struct Kept {
    std::shared_ptr<TransformComponent> transform;
    maths::vector3 position, scale;
    maths::Quaternion rotation;
  };
  // The values are taken before the pose runs and written back after it, so the pose function need
  // not know the masks. Transforms that no longer exist are skipped.
  std::vector<Kept> kept;
  for (const auto* list : {&fullMask_, &delegateMask_})
    for (const auto& entry : *list)
      if (auto t = entry.lock())
        kept.push_back({t, t->GetLocalPosition(), t->GetLocalScale(), t->GetLocalRotation()});
  pose(*skeleton);
  for (const Kept& k : kept) {
    k.transform->SetLocalPosition(k.position);
    k.transform->SetLocalRotation(k.rotation);
    k.transform->SetLocalScale(k.scale);
  }
  // Comes after the restore, so that the retargets see the masked transforms with their kept
  // values.
  skeleton->PoseRetargets();
}

void AnimationComponent::OnUpdate(double timespan) {
  // While machines run, this update does not advance the clock, so the current clip keeps its
  // position.
  if (stateMachinesRunning_ && !machines_.empty()) {
    for (const auto& machine : machines_) machine->Advance(timespan, *this);
    PoseFromMachine();
    return;
  }
  clock_.Advance(timespan);
  ApplyPose();
}

}  // namespace glimmora::tamrixcore
