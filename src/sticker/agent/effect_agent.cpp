/*
 * Turns named events into display and play changes on one element and keeps the state that
 * results. Trigger queues a delayed event or runs its sequence at once, then raises a flag if the
 * state changed. Update applies due events, steps the fade, updates the element and, while it is
 * stopped, counts down the lasting time; these steps can call Trigger again. Frame counts are
 * divided by LOGIC_FPS, so 40 frames become 2 seconds.
 */
#include "sticker/agent/effect_agent.h"

#include <utility>

namespace glimmora::sticker {

EffectAgent::EffectAgent(std::shared_ptr<EffectElement> element, std::string name)
    : effectObj_(std::move(element)), name_(std::move(name)) {}

// Reading consumes the flag: several changes between two calls are reported once, as the latest
// state.
std::optional<AgentState> EffectAgent::TestTrigger() {
  if (!triggerFlag_) return std::nullopt;
  triggerFlag_ = false;
  return curState_;
}

EffectAgent* EffectAgent::getAsset(std::string_view name) {
  return name == name_ ? this : nullptr;
}

void EffectAgent::Trigger(std::string_view event, const TriggerArgsPtr& args) {
  if (!args) return;
  if (IsSet(args->delay)) {
    pendingQueue_.push_back({*args->delay / LOGIC_FPS, std::string(event), args});
    // Cleared so that the queued event runs when due instead of queueing again; the caller's args
    // share this change.
    args->delay.reset();
    return;
  }
  RunSequence(event, *args);
  AgentState next = getTriggerFromState(currDispState_, currPlayState_);
  const std::optional<AgentState> asked = StateFromName(event);
  // A seek sequence ends shown and stopped, which reads as paused, so the event's own state
  // replaces it here.
  if (asked && IsSeekState(*asked) && next == AgentState::Paused) next = *asked;
  if (next != curState_) {
    curState_ = next;
    triggerFlag_ = true;
  }
}

void EffectAgent::RunSequence(std::string_view event, TriggerArgs& args) {
  const std::optional<AgentState> state = StateFromName(event);
  if (!state) return;
  switch (*state) {
    case AgentState::Playing:
      Show(args);
      args.isResuming = true;
      Start(args);
      return;
    case AgentState::Invisible:
      Stop(args);
      Hide(args);
      return;
    case AgentState::Paused:
      args.isPausing = true;
      Stop(args);
      Show(args);
      return;
    case AgentState::FirstFrame:
    case AgentState::LastFrame:
    case AgentState::MiddleFrame:
      if (*state == AgentState::FirstFrame) effectObj_->SeekToFirst();
      if (*state == AgentState::LastFrame) effectObj_->SeekToLast();
      if (*state == AgentState::MiddleFrame) effectObj_->SeekToMiddle();
      Start(args);
      args.isPausing = true;
      if (*state == AgentState::LastFrame) args.seekToFirstOnResume = true;
      Stop(args);
      Show(args);
      return;
    case AgentState::Count:
      return;
  }
}

void EffectAgent::TakeLasting(const TriggerArgs& args) {
  if (IsSet(args.lasting))
    stateLasting_ = *args.lasting / LOGIC_FPS;
  else
    stateLasting_.reset();
}

void EffectAgent::SetDisplay(int state) {
  // The previous state is overwritten even when nothing changes: showing a shown agent leaves both
  // as shown.
  prevDispState_ = currDispState_;
  currDispState_ = state;
}

void EffectAgent::SetPlay(int state) {
  prevPlayState_ = currPlayState_;
  currPlayState_ = state;
}

void EffectAgent::Show(TriggerArgs& args) {
  TakeLasting(args);
  if (IsSet(args.fading)) {
    stateFading_ = *args.fading / LOGIC_FPS;
    stateFadingMode_ = FadingMode::FADING_IN;
    args.initialFading = 0.0;
    // The change per second: a fade of 10 frames lasts 0.5 s and gives 20 / 10 = 2.
    args.deltaFading = LOGIC_FPS / *args.fading;
    effectObj_->SetFade(0.0, &args);
  } else {
    stateFading_.reset();
    stateFadingMode_.reset();
  }
  curFading_ = 0;
  SetDisplay(DISP_STATE_SHOW);
  effectObj_->Show(args);
}

// With a fade the display state stays shown, so a stopped agent reads "paused" until StepFade ends
// the fade and triggers "invisible".
void EffectAgent::Hide(TriggerArgs& args) {
  TakeLasting(args);
  const bool fades = IsSet(args.fading);
  if (fades) {
    stateFading_ = *args.fading / LOGIC_FPS;
    stateFadingMode_ = FadingMode::FADING_OUT;
    args.initialFading = 1.0;
    args.deltaFading = -LOGIC_FPS / *args.fading;
    effectObj_->SetFade(1.0, &args);
  } else {
    stateFading_.reset();
    stateFadingMode_.reset();
  }
  curFading_ = 0;
  if (fades) return;  // the element stays shown until the fade has run
  SetDisplay(DISP_STATE_HIDE);
  effectObj_->Hide(args);
}

void EffectAgent::Start(TriggerArgs& args) {
  SetPlay(PLAY_STATE_START);
  effectObj_->Start(args);
}

void EffectAgent::Stop(TriggerArgs& args) {
  SetPlay(PLAY_STATE_STOP);
  effectObj_->Stop(args);
}

void EffectAgent::SetShow(bool show) {
  if (currDispState_ == DISP_STATE_SHOW) effectObj_->SetShow(show);
}

void EffectAgent::ApplyDuePending(double timeSpan) {
  if (pendingQueue_.empty()) return;
  // Due entries leave the queue before they run, since Trigger may append to it. They run in queue
  // order, not by delay.
  std::vector<Pending> due;
  std::vector<Pending> waiting;
  for (Pending& entry : pendingQueue_) {
    entry.delay -= timeSpan;
    (entry.delay <= kTimeEpsilon ? due : waiting).push_back(std::move(entry));
  }
  pendingQueue_ = std::move(waiting);
  for (const Pending& entry : due) Trigger(entry.event, entry.args);
}

// The fade factor of this update (1.0 when no fade runs or a fade has just ended).
double EffectAgent::StepFade(double timeSpan) {
  if (!stateFading_) return 1.0;
  if (curFading_ <= *stateFading_ + kTimeEpsilon) {
    // Uses the time before this step: a 0.5 s fade-in updated every 0.25 s gives 0, 0.5 and 1, and
    // the fourth update ends it.
    const double fraction = *stateFading_ > 0 ? curFading_ / *stateFading_ : 1.0;
    curFading_ += timeSpan;
    return stateFadingMode_ == FadingMode::FADING_IN ? fraction : 1.0 - fraction;
  }
  const bool fadedOut = stateFadingMode_ == FadingMode::FADING_OUT;
  stateFading_.reset();
  stateFadingMode_.reset();
  if (fadedOut) Trigger(AgentState::Invisible, EmptyTriggerArgs());
  return 1.0;
}

void EffectAgent::StepLasting(double timeSpan) {
  if (!stateLasting_) return;
  *stateLasting_ -= timeSpan;
  if (*stateLasting_ > kTimeEpsilon) return;
  // Cleared before Trigger, so that a lasting time set by the new state would survive.
  stateLasting_.reset();
  // Returns to the state before: pausing a playing agent leaves shown and started as the previous
  // pair, so it plays again.
  Trigger(getTriggerFromState(prevDispState_, prevPlayState_), EmptyTriggerArgs());
}

void EffectAgent::Update(double timeSpan, const HeadState& head) {
  // Runs first, so a fade or start that falls due now already takes effect in this update.
  ApplyDuePending(timeSpan);
  const double factor = StepFade(timeSpan);
  if (factor != fadingFactor_) {
    effectObj_->SetFade(factor, nullptr);
    fadingFactor_ = factor;
  }
  if (currPlayState_ == PLAY_STATE_START) {
    effectObj_->Update(timeSpan, head);
    if (effectObj_->Finished()) Trigger(AgentState::Invisible, EmptyTriggerArgs());
  } else {
    // A stopped element still receives the head state, but no time passes for it.
    effectObj_->Update(0, head);
    StepLasting(timeSpan);
  }
}

}  // namespace glimmora::sticker
