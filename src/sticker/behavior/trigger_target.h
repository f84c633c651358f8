#pragma once
// The element a trigger node works on: the tick's target, when it is a TriggerElement (a node
// answers ERROR for any other target).
#include <string_view>

#include "behaviortree/base_node.h"
#include "behaviortree/tick.h"
#include "sticker/behavior/trigger_element.h"

namespace glimmora::sticker {

inline TriggerElement* TriggerTarget(behaviortree::Tick& tick) {
  // The target value keeps the element alive while the tick runs.
  return dynamic_cast<TriggerElement*>(tick.target.asTable().get());
}

// A node of the trigger tree (Base: an action or a decorator), named `nodeName`: each tick works on
// the tick's element (TickOn), and a tick of any other target answers ERROR.
template <class Base>
class TriggerNode : public Base {
 public:
  TriggerNode(const behaviortree::NodeArgs& args, std::string_view nodeName) : Base(args) {
    this->name = nodeName;
  }
  behaviortree::Status tick(behaviortree::Tick& tick) final {
    TriggerElement* element = TriggerTarget(tick);
    return element ? TickOn(tick, *element) : behaviortree::Status::ERROR;
  }

 protected:
  virtual behaviortree::Status TickOn(behaviortree::Tick& tick, TriggerElement& element) = 0;
};

// PausedInFirst, Paused and PausedInLast.
inline bool IsPausedState(int stateType) {
  namespace state = behdefined::stateType;
  return stateType == state::PausedInFirst || stateType == state::Paused || stateType == state::PausedInLast;
}

// Rewinds the element's reader to its first frame, when it has one.
inline void RewindReader(TriggerElement& element) {
  if (TriggerReader* reader = element.texturereader()) {
    reader->SetAccTime(0);
    reader->Preloading();
  }
}

}  // namespace glimmora::sticker
