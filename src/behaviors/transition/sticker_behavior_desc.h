#pragma once
// StickerBehaviorDesc: the sticker state machine, a behaviour attached to a node of an editor-made
// scene. While started, each frame it processes its transitions in order (a trigger that holds
// takes its action) and then its mutex groups. Tests read the boolean properties that the object
// state tracker took at the start of the frame; requests are written at the start of the next.
//
// Stored members, in order: version (1; "dragInt"), title, transitions, mutexGroups
// ("defaultClosed"), state ("started" or "stopped", the default). Setting the state starts or stops
// the machine, and only a change does (OnStart, OnStop).
//
// The module's behaviour file "scrs:behavior/orvel_sticker_transition_attachment" yields this class;
// the six classes inside it are registered by name for the bundle reader.
#include <memory>
#include <span>
#include <string>
#include <unordered_set>

#include "behaviors/bound_fields.h"
#include "core/behavior/described_behavior.h"
#include "value/table.h"

namespace glimmora::behaviors::transition {

inline constexpr const char* kStickerTransitionPath = "scrs:behavior/orvel_sticker_transition_attachment";

class StickerActionDesc;
class StickerMutexGroup;
class StickerTransitionDesc;

// Registered as "StickerBehaviorDesc" (base OrvelBehavior).
class StickerBehaviorDesc : public BoundBehavior<StickerBehaviorDesc> {
 public:
  void OnStart();
  void OnStop();
  // The state setter: "started" starts the machine, anything else stops it; only a change acts.
  void SetState(const value::Value& state);
  bool started() const { return started_; }
  // Appends a mutex group of the action's direct "content" and "behavior" sub-actions.
  void ToMutexGroup(const StickerActionDesc& action);
  // Appends a new transition owned by this machine (as the inspector adds one).
  std::shared_ptr<StickerTransitionDesc> AddTransition();
  std::shared_ptr<StickerMutexGroup> AddMutexGroup();

  const value::TablePtr& transitions() const { return transitions_; }
  const value::TablePtr& mutexGroups() const { return mutexGroups_; }

  static std::span<const BoundField<StickerBehaviorDesc>> BoundFields();

 protected:
  void _OnUpdate(double frameTime) override;
  void _OnDestroy() override;

 private:
  // Logs, once per element, a list element of another class than the list holds.
  void ReportStranger(const value::Value& element, const char* list, const char* expected);

  value::Value version_ = value::Num(1);
  value::Value title_;
  value::TablePtr transitions_ = value::Table::Make();
  value::TablePtr mutexGroups_ = value::Table::Make();
  bool started_ = false;
  std::unordered_set<const void*> reported_;
};

// Describes the script class of StickerBehaviorDesc in the runtime's class table (when its library installs).
void DescribeStickerBehaviorDescClass(value::ClassTable& classes);

// The element of a list at a position (from 1) when it is a T; null otherwise.
template <class T>
T* ElementAs(const value::Table& list, std::int64_t i) {
  return dynamic_cast<T*>(const_cast<value::Table*>(list.at(i).tablePointer()));
}

}  // namespace glimmora::behaviors::transition
