#pragma once
// The repeating decorators: within one tick they tick their child again while it answers a status
// that repeats it, counting the repeats in "i" on the stage board, until the count reaches
// `maxLoop` (a number, absent counts as -1: no limit). The count carries over from tick to tick and
// starts at 0 in init (a reset leaves it): once it has reached maxLoop the node answers its initial
// status without ticking the child.
//
// | node               | repeats on          | initial status |
// | Repeater           | SUCCESS and FAILURE | SUCCESS        |
// | RepeatUntilFailure | SUCCESS             | ERROR          |
// | RepeatUntilSuccess | FAILURE             | ERROR          |
//
// One tick repeats the child at most kMaxRepeatsPerTick times: a node that would go on answers
// RUNNING and goes on at its next tick (a child that always repeats, under maxLoop -1, would else
// never let the tick return). The first time it happens to a node, it logs a warning.
#include <cstdint>

#include "behaviortree/base_node.h"
#include "behaviortree/node_record.h"

namespace glimmora::behaviortree {

class RepeatingDecorator : public Decorator {
 public:
  static constexpr std::int64_t kMaxRepeatsPerTick = 10000;

  Status tick(Tick& tick) override;
  void init(Tick& tick) override;

  double maxLoop() const { return maxLoop_; }

 protected:
  RepeatingDecorator(const NodeArgs& args, const char* className, Status initial);
  virtual bool Repeats(Status status) const = 0;

 private:
  bool Unbounded() const { return maxLoop_ < 0; }

  Status initial_;
  double maxLoop_;
  bool warned_ = false;
  NodeRecord count_{"i"};
};

class Repeater : public RepeatingDecorator {
 public:
  explicit Repeater(const NodeArgs& args = {});

 protected:
  bool Repeats(Status status) const override {
    return status == Status::SUCCESS || status == Status::FAILURE;
  }
};

class RepeatUntilFailure : public RepeatingDecorator {
 public:
  explicit RepeatUntilFailure(const NodeArgs& args = {});

 protected:
  bool Repeats(Status status) const override { return status == Status::SUCCESS; }
};

class RepeatUntilSuccess : public RepeatingDecorator {
 public:
  explicit RepeatUntilSuccess(const NodeArgs& args = {});

 protected:
  bool Repeats(Status status) const override { return status == Status::FAILURE; }
};

}  // namespace glimmora::behaviortree
