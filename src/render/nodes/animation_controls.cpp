/*
 * Forwards playback calls to an animation component and tolerates a null one, so a node without an
 * animation can be driven through the same calls as a node with one.
 */
#include "render/nodes/animation_controls.h"

namespace glimmora::render::animation_controls {

tamrixcore::AnimationState Update(tamrixcore::AnimationComponent* animation, double frameTime) {
  if (!animation) return tamrixcore::AS_STOP;
  // The status is read after the advance, so the answer is the state this step left behind.
  animation->Update(frameTime);
  return animation->GetAnimationStatus();
}

void SetLoop(tamrixcore::AnimationComponent* animation, bool loop) {
  if (animation) animation->SetLoop(loop);
}

void Reset(tamrixcore::AnimationComponent* animation, std::optional<double> frame) {
  if (!animation) return;
  // The test is for presence, not for a nonzero value: a given frame of 0.0 still takes the first
  // branch.
  if (frame)
    animation->Reset(*frame);
  else
    animation->Reset();
}

void Play(tamrixcore::AnimationComponent* animation) {
  if (animation) animation->Play();
}

void Stop(tamrixcore::AnimationComponent* animation) {
  if (animation) animation->Stop();
}

}  // namespace glimmora::render::animation_controls
