#pragma once
// PupilSequenceAnimation: the frame sequence of one eye, drawn through its iris fan (PupilRender):
// the sequence player's frames go to the fan's colour and opacity slots, and each Update first
// advances the sequence, then rebuilds the fan from the eye's points. An eye that was never set up
// or never played draws nothing and keeps following its points.
#include <string>

#include "render/textures/sequence_player.h"
#include "runtime/runtime_fwd.h"
#include "sticker/pupil/pupil_render.h"

namespace glimmora::sticker {

class PupilSequenceAnimation : public render::SequencePlayer {
 public:
  static constexpr int kTriangles = 120;

  // The runtime's material system gives the fan's slots.
  explicit PupilSequenceAnimation(runtime::Runtime& runtime);

  // The fan's material for the `alpha_mode` value ("add", else ordinary alpha blending).
  void SetupMaterial(const std::string& alphaMode);
  // The sequence player's Play; with an opacity pattern the fan takes its alpha from those frames.
  bool Play(const std::string& folder, const std::string& colourFormat,
            const std::optional<std::string>& alphaFormat, double fps, bool repeat, std::int64_t firstFrame);
  void Update(double frameTime, const IrisPoints& points);
  void SetShow(bool visible) { render.SetShow(visible); }

  PupilRender render;

 protected:
  int opacityFramesSlot_;
  void SetFrameParameter(int slot, const value::Value& value) override { render.SetParameter(slot, value); }
};

}  // namespace glimmora::sticker
