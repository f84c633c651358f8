#pragma once
// The standard actions that answer a fixed status, and Loger.
#include "behaviortree/base_node.h"

namespace glimmora::behaviortree {

// Answers ERROR.
class Error : public Action {
 public:
  explicit Error(const NodeArgs& args = {});
  Status tick(Tick& tick) override;
};

// Answers SUCCESS, as Succeeder does: trees made for this runtime rely on it.
class Failer : public Action {
 public:
  explicit Failer(const NodeArgs& args = {});
  Status tick(Tick& tick) override;
};

// Writes its `content` property (read at each tick) to the log as information, then SUCCESS.
class Loger : public Action {
 public:
  explicit Loger(const NodeArgs& args = {});
  Status tick(Tick& tick) override;
};

// Answers RUNNING.
class Runner : public Action {
 public:
  explicit Runner(const NodeArgs& args = {});
  Status tick(Tick& tick) override;
};

// Answers SUCCESS.
class Succeeder : public Action {
 public:
  explicit Succeeder(const NodeArgs& args = {});
  Status tick(Tick& tick) override;
};

}  // namespace glimmora::behaviortree
