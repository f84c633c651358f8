#pragma once
// The standard actions that answer a fixed status, and Loger.
#include "behaviortree/base_node.h"

namespace glimmora::behaviortree {

// An action that answers the same status at every tick.
class FixedAnswer : public Action {
 public:
  Status tick(Tick& tick) override;

 protected:
  FixedAnswer(const NodeArgs& args, const char* className, Status answer);

 private:
  Status answer_;
};

// Answers ERROR.
class Error : public FixedAnswer {
 public:
  explicit Error(const NodeArgs& args = {});
};

// Answers SUCCESS, as Succeeder does: trees made for this runtime rely on it.
class Failer : public FixedAnswer {
 public:
  explicit Failer(const NodeArgs& args = {});
};

// Answers RUNNING.
class Runner : public FixedAnswer {
 public:
  explicit Runner(const NodeArgs& args = {});
};

// Answers SUCCESS.
class Succeeder : public FixedAnswer {
 public:
  explicit Succeeder(const NodeArgs& args = {});
};

// Writes its `content` property (read at each tick) to the log as information, then SUCCESS.
class Loger : public Action {
 public:
  explicit Loger(const NodeArgs& args = {});
  Status tick(Tick& tick) override;
};

}  // namespace glimmora::behaviortree
