/*
 * Plays a queue of animations on a skeleton. Update moves the clock time_ and drops finished
 * entries from the front, while Apply samples the front entry at that clock and writes the result
 * into the skeleton. Apply changes no playback state, so it can be repeated between updates.
 */
#include "platform/spine/animation_state.h"

#include <cmath>

namespace glimmora::spine {
namespace {

// The value of the keys at a time: linear between keys, stepped keys held.
std::pair<float, float> Sample(const std::vector<Key>& keys, float t) {
  if (keys.empty()) return {0, 0};
  // Times before the first key take its value, as times from the last key on take the last one's.
  if (t <= keys.front().time) return {keys.front().a, keys.front().b};
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t >= keys[i].time) continue;
    const Key& k0 = keys[i - 1];
    const Key& k1 = keys[i];
    if (k0.stepped || k1.time <= k0.time) return {k0.a, k0.b};
    // With keys of 0 at 0 s and 90 at 2 s, a time of 0.5 s gives f = 0.25 and the value 22.5.
    const float f = (t - k0.time) / (k1.time - k0.time);
    return {k0.a + (k1.a - k0.a) * f, k0.b + (k1.b - k0.b) * f};
  }
  return {keys.back().a, keys.back().b};
}

void ApplyBones(const AnimationData& a, float t, Skeleton& skeleton) {
  for (const BoneTimeline& line : a.bones) {
    Bone& bone = skeleton.Bones()[static_cast<std::size_t>(line.bone)];
    const BoneData& setup = skeleton.Data().bones[static_cast<std::size_t>(line.bone)];
    const auto [v0, v1] = Sample(line.keys, t);
    // Each value starts from the setup pose, not the bone's present one, so repeated calls do not
    // add up. Bones without a timeline keep what they had.
    if (line.kind == BoneTimeline::Rotate) bone.rotation = setup.rotation + v0;
    if (line.kind == BoneTimeline::Translate) bone.x = setup.x + v0, bone.y = setup.y + v1;
    if (line.kind == BoneTimeline::Scale) bone.scaleX = setup.scaleX * v0, bone.scaleY = setup.scaleY * v1;
  }
}

void ApplyAttachments(const AnimationData& a, float t, Skeleton& skeleton) {
  for (const AttachmentTimeline& line : a.attachments) {
    const AttachmentKey* shown = nullptr;
    for (const AttachmentKey& k : line.keys)
      if (k.time <= t) shown = &k;
    // Before the first key the slot keeps its present attachment.
    if (shown) skeleton.SetAttachment(line.slot, shown->name);
  }
}

}  // namespace

bool AnimationState::Push(const SkeletonData& data, const std::string& name, bool loop, float delay) {
  const AnimationData* animation = data.FindAnimation(name);
  if (!animation) return false;
  // The entry holds a bare pointer, so the animation data must outlive the queue.
  entries_.push_back(Entry{animation, loop, delay});
  return true;
}

void AnimationState::Update(float seconds) {
  time_ += std::max(0.0f, seconds);
  // The last entry is never dropped, and one long step may pass several entries.
  while (entries_.size() > 1) {
    const Entry& current = entries_.front();
    const float start = entries_[1].delay > 0 ? entries_[1].delay : current.animation->duration;
    if (time_ < start) break;
    // The time left over carries into the next entry: 1.25 s against a start of 1 s leaves it at
    // 0.25 s.
    time_ -= start;
    entries_.erase(entries_.begin());
  }
}

void AnimationState::Apply(Skeleton& skeleton) const {
  const Entry* current = Current();
  if (!current) return;
  const float duration = current->animation->duration;
  float t = time_;
  // At 5 s into a 2 s animation a looping entry samples 1 s and a held one 2 s. A zero duration
  // skips this, as fmod by zero gives no number.
  if (duration > 0) t = current->loop ? std::fmod(time_, duration) : std::min(time_, duration);
  ApplyBones(*current->animation, t, skeleton);
  ApplyAttachments(*current->animation, t, skeleton);
  // The timelines changed local values, so the world transforms must be worked out again before
  // drawing.
  skeleton.UpdateWorldTransform();
}

}  // namespace glimmora::spine
