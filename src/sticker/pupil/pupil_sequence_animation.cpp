/*
 * Joins the sequence player's frames to the iris fan, passing frame parameters on to the render.
 */
#include "sticker/pupil/pupil_sequence_animation.h"

#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "sticker/pupil/pupil_defined.h"

namespace glimmora::sticker {

PupilSequenceAnimation::PupilSequenceAnimation(runtime::Runtime& runtime)
    : SequencePlayer(runtime),
      render(kTriangles),
      opacityFramesSlot_(runtime.Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
          tamrixcore::UNIFORM, "OPACITY_FRAMES")) {
  // Runs in this constructor's body because, during the base constructor, render does not exist
  // and virtual calls would not reach the SetFrameParameter override here.
  ShowEmpty();
}

void PupilSequenceAnimation::SetupMaterial(const std::string& alphaMode) {
  render.SetupMaterial(pupildefined::AlphaModeTuple(alphaMode));
}

bool PupilSequenceAnimation::Play(const std::string& folder, const std::string& colourFormat,
                                  const std::optional<std::string>& alphaFormat, double fps, bool repeat,
                                  std::int64_t firstFrame) {
  // Written on every Play, so replaying without an alpha pattern resets the flag from 1 to 0.
  render.SetParameter(opacityFramesSlot_, value::Num(alphaFormat ? 1.0 : 0.0));
  return SequencePlayer::Play(folder, colourFormat, alphaFormat, fps, repeat, firstFrame);
}

void PupilSequenceAnimation::Update(double frameTime, const IrisPoints& points) {
  SequencePlayer::Update(frameTime);
  render.Update(points);
}

}  // namespace glimmora::sticker
