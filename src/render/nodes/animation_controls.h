#pragma once
// The playback controls that MeshNode and SkeletonNode give over their animation component: each
// does nothing (and UpdateAnimation answers AS_STOP) without one.
#include <optional>

#include "platform/tamrixcore/animation_component.h"

namespace glimmora::render::animation_controls {

// Advances by `frameTime` seconds and answers the state.
tamrixcore::AnimationState Update(tamrixcore::AnimationComponent* animation, double frameTime);
void SetLoop(tamrixcore::AnimationComponent* animation, bool loop);
// To the frame when one is given, else a plain reset.
void Reset(tamrixcore::AnimationComponent* animation, std::optional<double> frame);
void Play(tamrixcore::AnimationComponent* animation);
void Stop(tamrixcore::AnimationComponent* animation);

}  // namespace glimmora::render::animation_controls
