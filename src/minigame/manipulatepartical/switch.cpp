/*
 * Swaps between two emitters as detection comes and goes, with switchflag remembering which one is
 * current so that visibility changes only on a transition. Either emitter may be missing; the
 * other and the sounds then carry on.
 */
#include "minigame/manipulatepartical/switch.h"

#include "minigame/manipulatepartical/defined.h"
#include "minigame/manipulatepartical/emitters.h"

namespace glimmora::minigame::manipulatepartical {

void switch_::Construct(runtime::Runtime& runtime, const std::string& patha, const std::string& pathb,
                        std::int64_t code, const std::optional<std::string>& soundA,
                        const std::optional<std::string>& soundB, const std::optional<std::string>& queue) {
  manipulatebase::Construct(runtime, code, soundA, soundB);
  a_ = MakeEmitter(runtime, patha, queue, "switch");
  b_ = MakeEmitter(runtime, pathb, queue, "switch");
  switchflag = true;
}

void switch_::SetLocalPosition(const maths::vector3& position) {
  // Moves the hidden emitter as well, so a swap does not change the place of the effect.
  for (auto* emitter : {&a_, &b_})
    if (*emitter) (*emitter)->SetLocalPosition(position);
}

void switch_::Exit() {
  manipulatebase::Exit();
  DestroyEmitter(a_);
  DestroyEmitter(b_);
}

void switch_::SetTriggerdParam(const std::string& name, double value) {
  if (b_) b_->SetParamMultipiler(name, value);
}

void switch_::SetUnTriggerdParam(const std::string& name, double value) {
  if (a_) a_->SetParamMultipiler(name, value);
}

void switch_::OnDetected(double def, const maths::vector3& offset, const maths::vector3& scale) {
  if (playsDetectSound_) PlaySound(soundType::SoundDectect);
  // True only on the first seen frame after a silence; later seen frames skip the visibility calls
  // and just advance b. a is not advanced meanwhile and resumes from where it stood.
  if (switchflag) {
    switchflag = false;
    if (a_) a_->SetShow(false);
    if (b_) b_->SetShow(true);
  }
  if (b_) {
    b_->SetGlobalOffset(offset);
    b_->SetGlobalScale(scale);
    b_->AsyncUpdate(def);
  }
}

void switch_::OnSilence(double def) {
  if (!switchflag) {
    switchflag = true;
    if (a_) a_->SetShow(true);
    if (b_) b_->SetShow(false);
  }
  if (a_) a_->AsyncUpdate(def);
  PlaySound(soundType::SoundSilence);
}

void switch_onesound::Construct(runtime::Runtime& runtime, const std::string& patha, const std::string& pathb,
                                std::int64_t code, const std::optional<std::string>& soundA,
                                const std::optional<std::string>& queue) {
  // Silences the detect request only. soundA is passed twice because the controller's Setup needs
  // the first sound loaded before it loads the second.
  playsDetectSound_ = false;
  switch_::Construct(runtime, patha, pathb, code, soundA, soundA, queue);
}

}  // namespace glimmora::minigame::manipulatepartical
