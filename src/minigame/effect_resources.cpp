/*
 * Holds the model wrapper's two longer calls: one sets the local transform part by part, the other
 * advances the animation and translates the engine's state into the effect library's.
 */
#include "minigame/effect_resources.h"

namespace glimmora::minigame {

namespace effect = behaviortree::effect;

void ModelResource::SetLocalTransform(const maths::vector3& position, const maths::Quaternion& rotation,
                                      const maths::vector3& scale) {
  model_->SetLocalPosition(position);
  model_->SetLocalRotation(rotation);
  model_->SetLocalScale(scale);
}

effect::AnimationState ModelResource::UpdateAnimation(double seconds) {
  switch (model_->UpdateAnimation(seconds)) {
    case tamrixcore::AS_PLAYING:
      return effect::AnimationState::Playing;
    case tamrixcore::AS_DONE:
      return effect::AnimationState::Done;
    case tamrixcore::AS_ERROR:
      return effect::AnimationState::Error;
    // Any other engine state, not just a stopped one, is reported as Stopped.
    default:
      return effect::AnimationState::Stopped;
  }
}

}  // namespace glimmora::minigame
