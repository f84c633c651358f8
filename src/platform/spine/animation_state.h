#pragma once
// AnimationState: the queue of animations a skeleton plays. An entry starts `delay` seconds after the
// entry before it started (with no delay: when the one before has played its whole duration once);
// the last entry keeps playing: looping, or held on its last frame. Applying poses the bones (setup
// pose plus the timelines' values: rotation added, translation added, scale multiplied) and sets the
// slots' attachments as the attachment keys say.
#include <string>
#include <vector>

#include "platform/spine/skeleton.h"

namespace glimmora::spine {

class AnimationState {
 public:
  struct Entry {
    const AnimationData* animation;
    bool loop;
    float delay;
  };
  // False for an animation the skeleton lacks.
  bool Push(const SkeletonData& data, const std::string& name, bool loop, float delay);
  void Clear() { entries_.clear(), time_ = 0; }
  void Update(float seconds);
  void Apply(Skeleton& skeleton) const;
  const Entry* Current() const { return entries_.empty() ? nullptr : &entries_.front(); }
  float Time() const { return time_; }

 private:
  std::vector<Entry> entries_;
  float time_ = 0;  // of the current entry
};

}  // namespace glimmora::spine
