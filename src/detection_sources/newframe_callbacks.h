#pragma once
// The new-frame callbacks of a detection source, called in the order they were added, without
// arguments, each time the source takes a new frame. A list that does not own its callbacks holds
// them weakly: one whose owner has let it go drops out. An owning list keeps them until removed.
#include <memory>
#include <vector>

#include "detection_sources/detection_names.h"
#include "value/function.h"

namespace glimmora::detection_sources {

class NewframeCallbacks {
 public:
  explicit NewframeCallbacks(bool owning = false) : owning_(owning) {}

  void Add(const value::FunctionPtr& func);
  void Remove(const value::FunctionPtr& func);
  void Clear();
  // Calls every callback over the list as it stood: a callback may add or remove callbacks.
  void CallAll();
  std::size_t Count() const { return callbacks_.size(); }

 private:
  bool owning_;
  std::vector<std::weak_ptr<const value::FunctionObject>> callbacks_;
  std::vector<value::FunctionPtr> held_;
};

// A source that keeps its new-frame callbacks in a list of its own, held weakly: the two operations
// add to and remove from `newframecallback`, which the source calls on each new frame.
template <class Source>
class WithNewframeCallbacks : public Source {
 public:
  void AddNewframeCallback(const value::FunctionPtr& func) override { newframecallback.Add(func); }
  void RemoveNewframeCallback(const value::FunctionPtr& func) override { newframecallback.Remove(func); }

  NewframeCallbacks newframecallback;
};

}  // namespace glimmora::detection_sources
