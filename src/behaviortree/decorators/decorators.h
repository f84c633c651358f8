#pragma once
// The standard decorators other than the repeaters. Every one answers ERROR at once without a child.
#include <optional>

#include "behaviortree/base_node.h"
#include "behaviortree/node_record.h"

namespace glimmora::behaviortree {

// The child's SUCCESS becomes FAILURE and FAILURE becomes SUCCESS; other statuses pass unchanged.
class Inverter : public Decorator {
 public:
  explicit Inverter(const NodeArgs& args = {});
  Status tick(Tick& tick) override;
};

// Lets the child finish at most `maxLoop` times (a number, absent counts as 1): the count "i" on the
// stage board grows when the child answers SUCCESS or FAILURE; once it has reached maxLoop the node
// answers FAILURE without ticking the child. The count survives reset and starts at 0 in init.
class Limiter : public Decorator {
 public:
  explicit Limiter(const NodeArgs& args = {});
  Status tick(Tick& tick) override;
  void init(Tick& tick) override;

  double maxLoop() const { return maxLoop_; }

 private:
  double maxLoop_;
  NodeRecord count_{"i"};
};

// The child's status until `maxTime` milliseconds have passed since the node's first tick, then
// FAILURE without ticking the child, on every later tick with that board (time as for Wait). A
// MaxTime built without maxTime says so on the standard output and answers ERROR when ticked.
class MaxTime : public Decorator {
 public:
  static constexpr const char* kMissingMaxTimeText =
      "maxTime parameter in MaxTime decorator is an obligatory parameter";

  explicit MaxTime(const NodeArgs& args = {});
  Status tick(Tick& tick) override;

  std::optional<double> maxTime() const { return maxTime_; }

 private:
  std::optional<double> maxTime_;
  NodeRecord startTime_{"startTime"};
};

}  // namespace glimmora::behaviortree
