#pragma once
// SkinSmooth: the skin-smoothing driver of the "SkinSmooth" layer (a service of the runtime:
// Get<SkinSmooth>()). Create sets its passes up below the layer camera's sequence; each frame the
// entry asks IsWorking and then updates it with the layer's input texture.
//
//   IsWorking ()          false with the error "[SkinSmooth] not initialized" before Create; false,
//                         logging "[SkinSmooth] don't show", while hidden or below a strength of
//                         0.001; else true.
//   SetSkinSmoothStrength stores the strength; true.
//   SetMeanSkinRGBColor   false with "[SkinSmooth] not initialized" before Create; else stores the
//                         colour; true.
//
// The runtime's own stand-in for the beauty library: it keeps what it is given and records the
// frames it smoothed (sequence and input texture), so that the layer's switching shows.
#include <memory>

#include "platform/maths/maths.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::beauty {

class SkinSmooth {
 public:
  static constexpr double kLeastStrength = 0.001;

  void Create(int sequence, tamrixcore::ScenePtr scene);
  void Destroy();
  // Hides every pass until the next frame that works.
  void Disable() { disabled_ = true; }
  void SetShow(bool show) { shown_ = show; }
  bool IsWorking() const;
  void Update(double timespan, int sequence, const tamrixcore::TexturePtr& input);
  bool SetSkinSmoothStrength(double strength);
  bool SetMeanSkinRGBColor(double red, double green, double blue);

  bool Created() const { return created_; }
  bool Disabled() const { return disabled_; }
  double Strength() const { return strength_; }
  const maths::vector3& MeanSkinColor() const { return meanSkin_; }
  int SmoothedFrames() const { return frames_; }
  int Sequence() const { return sequence_; }
  const tamrixcore::TexturePtr& LastInput() const { return lastInput_; }

 private:
  bool created_ = false, shown_ = true, disabled_ = false;
  double strength_ = 0;
  maths::vector3 meanSkin_{0.0f};
  int sequence_ = 0, frames_ = 0;
  tamrixcore::ScenePtr scene_;
  tamrixcore::TexturePtr lastInput_;
};

}  // namespace glimmora::beauty
