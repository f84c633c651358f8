/*
 * Sets up the quad that SequencePlayer's frames are drawn on and turns it on request.
 */
#include "render/textures/sequence_animation.h"

namespace glimmora::render {

SequenceAnimation::SequenceAnimation(runtime::Runtime& runtime, const std::string& materialPath)
    : SequencePlayer(runtime) {
  quad.SetName("SequenceAnimation");
  quad.SetLocalRotation(rotation);
  quad.SetCull(false);
  quad.CreateResource(materialPath);
  // Called here because SetFrameParameter is still pure virtual while the base is being
  // constructed.
  ShowEmpty();
}

void SequenceAnimation::RotateAnimation(float radians) {
  rotation = rotation * maths::RotateAxis(maths::vector3(0.0f, 0.0f, 1.0f), radians);
  quad.SetLocalRotation(rotation);
}

}  // namespace glimmora::render
