#pragma once
// The standard composites. Children are ticked with _execute, in list order.
//
// The memory composites keep "runningChild" on the tick's stage board: the number of the child that
// answered RUNNING (1 for the first), 0 for none. A tick passes over the children numbered below
// it; init and reset set it to 0 and then pass on to the children.
#include "behaviortree/base_node.h"
#include "behaviortree/node_record.h"

namespace glimmora::behaviortree {

// The first child status that is not FAILURE; FAILURE when every child fails or there are none.
class Priority : public Composite {
 public:
  explicit Priority(const NodeArgs& args = {});
  Status tick(Tick& tick) override;
};

// The first child status that is not SUCCESS; SUCCESS when every child succeeds or there are none.
class Sequence : public Composite {
 public:
  explicit Sequence(const NodeArgs& args = {});
  Status tick(Tick& tick) override;
};

// Ticks every child on every tick, whatever each answers, and gives no status of its own (None).
class Selector : public Composite {
 public:
  explicit Selector(const NodeArgs& args = {});
  Status tick(Tick& tick) override;
};

// Priority and Sequence that resume at the child that answered RUNNING.
class MemoryComposite : public Composite {
 public:
  void init(Tick& tick) override;
  void reset(Tick& tick) override;

 protected:
  // `goesOn` is the status that lets the walk go on to the next child (FAILURE or SUCCESS), which
  // is also the answer when every child gives it.
  MemoryComposite(const NodeArgs& args, const char* className, Status goesOn);
  Status Resume(Tick& tick);

 private:
  Status goesOn_;
  NodeRecord runningChild_{"runningChild"};
};

class MemPriority : public MemoryComposite {
 public:
  explicit MemPriority(const NodeArgs& args = {});
  Status tick(Tick& tick) override { return Resume(tick); }
};

class MemSequence : public MemoryComposite {
 public:
  explicit MemSequence(const NodeArgs& args = {});
  Status tick(Tick& tick) override { return Resume(tick); }
};

}  // namespace glimmora::behaviortree
