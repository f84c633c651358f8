#pragma once
// The playback controls that MeshNode and SkeletonNode give over their animation component: each
// does nothing (and UpdateAnimation answers AS_STOP) without one. A node gains them by deriving from
// AnimationControls<Node> and naming the component it drives in `PlayedAnimation()`.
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

namespace glimmora::render {

template <typename Node>
class AnimationControls {
 public:
  tamrixcore::AnimationState UpdateAnimation(double frameTime) {
    return animation_controls::Update(Played(), frameTime);
  }
  void SetLoop(bool loop) { animation_controls::SetLoop(Played(), loop); }
  void Reset(std::optional<double> frame = std::nullopt) { animation_controls::Reset(Played(), frame); }
  void Play() { animation_controls::Play(Played()); }
  void Stop() { animation_controls::Stop(Played()); }

 private:
  tamrixcore::AnimationComponent* Played() const { return static_cast<const Node&>(*this).PlayedAnimation(); }
};

}  // namespace glimmora::render
