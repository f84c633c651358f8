/*
 * Drives one emitter at a variable speed: the detection hooks move the multiplier, then advance
 * the emitter by the scaled frame time and request a sound. Every use of the emitter first tests
 * that it exists, so without one the multiplier and sounds still work.
 */
#include "minigame/manipulatepartical/slowdown.h"

#include <algorithm>

#include "minigame/manipulatepartical/defined.h"
#include "minigame/manipulatepartical/emitters.h"

namespace glimmora::minigame::manipulatepartical {

void slowdown::Construct(runtime::Runtime& runtime, const std::string& path, std::int64_t code, double speed,
                         const std::optional<std::string>& soundA, const std::optional<std::string>& soundB,
                         const std::optional<std::string>& queue) {
  manipulatebase::Construct(runtime, code, soundA, soundB);
  acc = speed;
  multiplier = 1.0;
  emitter_ = MakeEmitter(runtime, path, queue, "slowdown");
}

void slowdown::SetLocalPosition(const maths::vector3& position) {
  if (emitter_) emitter_->SetLocalPosition(position);
}

void slowdown::Exit() {
  manipulatebase::Exit();
  DestroyEmitter(emitter_);
}

void slowdown::ResetParameter() {
  if (resetsParameters_ && emitter_) emitter_->ResetParamMultipiler();
}

void slowdown::SetTriggerdParam(const std::string& name, double value) {
  if (emitter_) emitter_->SetParamMultipiler(name, value);
}

void slowdown::OnDetected(double def, const maths::vector3& offset, const maths::vector3& scale) {
  // Lowered before use, so the change counts in the same frame: from 1.0 with acc 0.5 and def 0.04
  // it becomes 0.98, and the emitter advances 0.0392 seconds. The clamp at 0 keeps time from
  // running backwards.
  multiplier = std::max(multiplier - acc * def, 0.0);
  if (emitter_) {
    emitter_->SetGlobalOffset(offset);
    emitter_->SetGlobalScale(scale);
    emitter_->AsyncUpdate(multiplier * def);
  }
  if (playsDetectSound_) PlaySound(soundType::SoundDectect);
}

void slowdown::OnSilence(double def) {
  multiplier = std::min(multiplier + acc * def, 1.0);
  if (emitter_) emitter_->AsyncUpdate(multiplier * def);
  PlaySound(soundType::SoundSilence);
}

void slowdown_onesound::Construct(runtime::Runtime& runtime, const std::string& path, std::int64_t code,
                                  double speed, const std::optional<std::string>& soundA,
                                  const std::optional<std::string>& queue) {
  // Without the reset, a parameter multiplier stays until a callback sets it again. soundA fills
  // both slots because Setup loads the silence sound only after the detect sound has loaded.
  playsDetectSound_ = false;
  resetsParameters_ = false;
  slowdown::Construct(runtime, path, code, speed, soundA, soundA, queue);
}

}  // namespace glimmora::minigame::manipulatepartical
