#pragma once
// ShineEffect: the built-in video effect "shinemain", light rays from what moves. It keeps the layer's
// last two inputs in a past-frame ring at the camera's own resolution and hands both, with its
// configuration, to the `shine` post effect on the layer's camera: `num_light_samples` (40) as SAMPLES,
// `light_sample_step` (0.005) as STEP, `color_dampen_ratio` r (1.0) as UNIFORM_LIGHT_COLOR (r, r, r).
//
// The post effect is off at the first update that has an input (the ring holds one frame) and on
// from the second; a frame in which the layer has no input neither advances the ring nor counts.
// Without a camera for the layer the effect is inert.
#include <memory>
#include <string>

#include "filter/vfx/past_frame_effect.h"

namespace glimmora::filter {

class ShineEffect {
 public:
  explicit ShineEffect(PastFrameServices services) : services_(services) {}
  ShineEffect(const ShineEffect&) = delete;
  ShineEffect& operator=(const ShineEffect&) = delete;

  bool Initialize(const std::string& layer, const value::Value& config);
  void Update();
  void Exit();
  void SetShow(bool show);

  bool Inert() const { return !ring_ || !effect_; }
  const render::HistoricalFrameBase* Ring() const { return ring_.get(); }
  const render::PostEffect* Effect() const { return effect_.get(); }
  int Updates() const { return updates_; }
  const std::string& MotionMaterial() const { return motionMaterial_; }
  const std::string& LightMaterial() const { return lightMaterial_; }

 private:
  void Register(const char* name, const std::string& material);
  void DropPostEffect();

  PastFrameServices services_;
  std::string layer_;
  std::string motionMaterial_;
  std::string lightMaterial_;
  std::unique_ptr<render::HistoricalFrameBase> ring_;
  std::shared_ptr<render::PostEffect> effect_;
  int updates_ = 0;
};

}  // namespace glimmora::filter
