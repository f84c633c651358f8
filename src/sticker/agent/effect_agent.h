#pragma once
// EffectAgent: wraps one element of a version "3.0" package under the element's name. Transitions
// reach elements only through their agents: they trigger a state by name, read the current state and
// poll state changes. The agent turns each state into a fixed sequence of calls on the element (the
// EffectElement contract), counts delays, lasting times and fades in logic frames at LOGIC_FPS, and
// hides the element by itself once it reports that it has played out.
//
// Event sequences (Trigger):
//   "playing"       Show; isResuming; Start
//   "invisible"     Stop; Hide
//   "paused"        isPausing; Stop; Show
//   "first_frame"   SeekToFirst; Start; isPausing; Stop; Show
//   "last_frame"    SeekToLast; Start; isPausing + seekToFirstOnResume; Stop; Show
//   "middle_frame"  SeekToMiddle; Start; isPausing; Stop; Show
// A trigger with a delay waits in the pending queue instead; delayed triggers are never withdrawn and
// apply in arrival order when due. A lasting time counts only while stopped; when it runs out the
// agent returns to the state its previous display and play states name. A fade-out keeps the element
// shown (and the agent "paused") until the fade has run, then triggers "invisible".
//
// Times below are seconds; a time that comes within kTimeEpsilon of its end counts as run out, so
// that frame times summed in floating point (twenty steps of 0.1 s) reach a two-second delay.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sticker/agent/agent_state.h"
#include "sticker/agent/effect_element.h"
#include "sticker/agent/trigger_args.h"

namespace glimmora::sticker {

class EffectAgent {
 public:
  static constexpr double kTimeEpsilon = 1e-9;
  enum class FadingMode { FADING_IN = 0, FADING_OUT = 1 };
  struct Pending {
    double delay;  // seconds still to wait
    std::string event;
    TriggerArgsPtr args;
  };

  // The element is already parsed; the agent's creator owns both.
  EffectAgent(std::shared_ptr<EffectElement> element, std::string name);

  const std::shared_ptr<EffectElement>& GetEffectObj() const { return effectObj_; }
  const std::string& name() const { return name_; }
  AgentState GetState() const { return curState_; }
  std::string_view GetStateName() const { return StateName(curState_); }
  // The state if it changed since the last call (only the latest change), else nothing.
  std::optional<AgentState> TestTrigger();
  // This agent when the name is its own, else null.
  EffectAgent* getAsset(std::string_view name);

  // Applies a state event. Null args are ignored (a caller without an event makes no call); a name
  // that is no state runs no calls, but the state is still read anew.
  void Trigger(std::string_view event, const TriggerArgsPtr& args);
  void Trigger(AgentState event, const TriggerArgsPtr& args) { Trigger(StateName(event), args); }

  // From the head target when its face is found or lost: passed on only while shown.
  void SetShow(bool show);
  // Once per frame from the owner.
  void Update(double timeSpan, const HeadState& head);

  // The bookkeeping around the element's operations of the same names (used by Trigger).
  void Show(TriggerArgs& args);
  void Hide(TriggerArgs& args);
  void Start(TriggerArgs& args);
  void Stop(TriggerArgs& args);

  // Straight to the element.
  void SetRootNode(render::VirtualNode& node) { effectObj_->SetRootNode(node); }
  void SetFade(double factor, const TriggerArgs* args) { effectObj_->SetFade(factor, args); }
  bool Finished() { return effectObj_->Finished(); }
  void SeekToFirst() { effectObj_->SeekToFirst(); }
  void SeekToLast() { effectObj_->SeekToLast(); }
  void SeekToMiddle() { effectObj_->SeekToMiddle(); }
  void Destroy() { effectObj_->Destroy(); }
  void ReleaseResource() { effectObj_->ReleaseResource(); }

  // The bookkeeping, for owners and tests that look inside.
  int currDispState() const { return currDispState_; }
  int prevDispState() const { return prevDispState_; }
  int currPlayState() const { return currPlayState_; }
  int prevPlayState() const { return prevPlayState_; }
  std::optional<double> stateLasting() const { return stateLasting_; }
  std::optional<double> stateFading() const { return stateFading_; }
  std::optional<FadingMode> stateFadingMode() const { return stateFadingMode_; }
  double fadingFactor() const { return fadingFactor_; }
  const std::vector<Pending>& pendingQueue() const { return pendingQueue_; }

 private:
  void RunSequence(std::string_view event, TriggerArgs& args);
  void TakeLasting(const TriggerArgs& args);
  void ApplyDuePending(double timeSpan);
  double StepFade(double timeSpan);
  void StepLasting(double timeSpan);
  void SetDisplay(int state);
  void SetPlay(int state);

  std::shared_ptr<EffectElement> effectObj_;
  std::string name_;
  AgentState curState_ = AgentState::Invisible;
  bool triggerFlag_ = false;
  int currDispState_ = DISP_STATE_HIDE, prevDispState_ = DISP_STATE_HIDE;
  int currPlayState_ = PLAY_STATE_STOP, prevPlayState_ = PLAY_STATE_STOP;
  std::optional<double> stateLasting_;
  std::optional<double> stateFading_;
  std::optional<FadingMode> stateFadingMode_;
  double curFading_ = 0;
  double fadingFactor_ = 1.0;
  std::vector<Pending> pendingQueue_;
};

using EffectAgentPtr = std::shared_ptr<EffectAgent>;

}  // namespace glimmora::sticker
