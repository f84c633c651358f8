#pragma once
// transition: the version "3.0" trigger logic of one head target. It parses a package's
// `transitions` into records and, once per evaluation, fires every record one of whose conditions
// holds (a part stands in a previous state and a trigger occurs: a head action appears or
// disappears, a part reports a state event, or the package has just started), taking its targets:
// each triggers a named element's agent into a state, with a delay, a lasting time, a fade and a loop.
//
// Elements are looked up by name in the head target first, then in the shared container (absent for
// owners that have none). One evaluation (Update):
//   1. part events: each part named by an "A" trigger whose agent is found reports its latest change
//      (TestTrigger) as an event word of TargetStateList, or the empty text;
//   2. actions of the frame: every action of actionBaseNameIdTable is absent, then each action code
//      of the list known to triggerList makes its action present ("appear") or absent ("disappear");
//   3. action events: a watched action reads "appear" or "disappear" when its presence differs from
//      the previous evaluation's, else the empty text; the forced events (background, front and face)
//      overwrite theirs;
//   4. records in list order: the first condition that holds takes the targets (all, or with
//      randomShow one chosen uniformly);
//   5. each part named by a preState takes its agent's state;
//   6. this evaluation's actions become the previous ones; the start trigger is spent.
// Presence is three-valued, as the tracking tables are: before the first evaluation after a parse an
// action is neither present nor absent, so that evaluation reads "disappear" for every watched action
// that is not present.
#include <cstdint>
#include <map>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "sticker/agent/agent_lookup.h"
#include "sticker/transition/transition_record.h"
#include "value/value.h"

namespace glimmora::sticker {

class EffectAgent;

class transition {
 public:
  // The shared container may be null. The random source (the runtime's StickerRandom for the
  // sticker entry) must outlive the machine.
  transition(AgentLookup* headTarget, AgentLookup* immortal, std::mt19937_64& random);
  virtual ~transition() = default;

  // Reads the package configuration's `transitions`, replacing the records and tracking tables.
  virtual void ParseConfig(const value::TablePtr& config);
  // The head's show state for the coming evaluation.
  virtual void SetShow(bool isshow);
  // One evaluation over the action codes of the head's person (index: the person, not used).
  virtual void Update(std::span<const std::int64_t> actions, std::int64_t index = 0);
  // Triggers the target's element, when it is found.
  virtual void TakeTarget(const TransitionTarget& target);

  // The records Update evaluates, in list order; an owner may replace them after a parse.
  std::vector<TransitionRecord> transitions;

  // The tracking tables, for owners and tests that look inside.
  const std::map<std::string, std::string>& partWithPreState() const { return partWithPreState_; }
  const std::map<std::string, std::string>& partWithTrigger() const { return partWithTrigger_; }
  const std::map<std::string, std::string>& actionWithTrigger() const { return actionWithTrigger_; }
  bool isshow() const { return isshow_; }
  bool activeAny() const { return activeAny_; }

 protected:
  EffectAgent* Find(const std::string& name) const;

 private:
  void Reset();
  TransitionRecord ParseRecord(const std::string& name, const value::Value& entry);
  TransitionCondition ParseCondition(const value::Value& condition);
  void PollPartEvents();
  void ReadActions(std::span<const std::int64_t> actions);
  void ReadActionEvents();
  bool Holds(const TransitionCondition& condition) const;
  void Fire(const TransitionRecord& record);
  void RefreshPreStates();

  AgentLookup* headTarget_;
  AgentLookup* immortal_;
  std::mt19937_64* random_;
  std::map<std::string, std::string> partWithPreState_;
  std::map<std::string, std::string> partWithTrigger_;
  std::map<std::string, std::string> actionWithTrigger_;
  std::map<std::string, std::string> actionWithTriggerAppend_;
  std::map<std::string, bool> prevActions_, currActions_;  // a missing name is neither
  bool isshow_ = false;
  bool activeAny_ = false;
};

// The action codes of a detection action list: the `actionid` of each record, in list order; an
// absent list has none.
std::vector<std::int64_t> ActionIdsOf(const value::Value& actionList);

}  // namespace glimmora::sticker
