#pragma once
// TriggerElement: what a version-1 element with a trigger keeps and answers for the shared trigger
// tree (cutebehavior). Every state of the trigger logic lives on the element, so one tree and one
// blackboard serve every element: the tree is ticked with the element as its target, and its nodes
// (triggerfilter, the actions and decorators beside this header) read and write the fields below
// and call the operations.
//
// Elements are objects of the core object model (a table), made with std::make_shared, so that a
// tick can hand them to the tree as its target. Operations that an element kind does not have keep
// the defaults (no effect, a count of 0): version-1 elements never enter the paused states.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "detection/records/action_info.h"
#include "sticker/behavior/behdefined.h"
#include "value/class_record.h"
#include "value/value.h"

namespace glimmora::sticker {

// An element's frame-sequence reader, as the trigger nodes rewind it and count its loops.
class TriggerReader {
 public:
  virtual ~TriggerReader() = default;
  virtual void SetAccTime(double seconds) = 0;
  virtual void Preloading() = 0;
  // Loops completed so far, and the count after a frame of `timespan` seconds more.
  virtual std::int64_t GetLoopCount() = 0;
  virtual std::int64_t GetNextLoopCount(double timespan) = 0;
};

// A person's actions as the head target's update hands them, in the detector's order.
using ActionList = std::vector<std::shared_ptr<detection::actioninfo>>;

class TriggerElement : public value::Object {
 public:
  // The trigger keys of the element's entry; absent where the entry has none.
  std::optional<std::int64_t> triggerType;
  std::optional<double> triggerDelay;
  std::optional<double> triggerLoop;
  std::optional<bool> triggerStop;
  std::optional<double> triggerLoopFrame;

  // The trigger state (behdefined::stateType) and the counters of the logic.
  int stateType = behdefined::stateType::NULL_STATE;
  bool stateChange = true;  // counts as set until StartRender first clears it
  double curTime = 0;
  double curLoop = 0;
  double curLoopFrame = 0;
  std::int64_t lastActionId = 0;
  bool PlayMark = false;
  bool PasueMark = false;
  bool InvisibleMark = false;

  // The person's actions of this update; after the filter, those that appeared. lastAction is the
  // filter's memory of the previous list (absent after a restart); disAction what disappeared.
  ActionList action;
  std::optional<ActionList> lastAction;
  ActionList disAction;
  double timespan = 0;  // the frame time of the current update
  std::vector<int> events;

  // The frame-sequence reader, when the element has one.
  virtual TriggerReader* texturereader() { return nullptr; }

  virtual void AddEvent(int event) { events.push_back(event); }
  void ResetEvent() { events.clear(); }
  virtual void SetVisible(bool visible) = 0;
  virtual void Play() = 0;
  virtual std::int64_t GetLoopCount() = 0;
  virtual void ResetLoopCount() = 0;
  virtual std::int64_t GetLoopFrameCount() { return 0; }
  virtual void ResetLoopFrameCount() {}
  virtual void Pause() {}
  virtual void PauseInFirstFrame() {}
  virtual void PauseInLastFrame() {}
  virtual void Hide() {}

  // What hiding an element does to its trigger: state NULL, the counters 0, the action history
  // cleared (the next tick counts every present action as appeared).
  void RestartTrigger();
};

}  // namespace glimmora::sticker
