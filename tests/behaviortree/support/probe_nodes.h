#pragma once
// Test doubles for behaviour trees: nodes that record what happens to them.
//
// Probe (an action): answers the statuses of its "answers" property in turn ("SUCCESS", "FAILURE",
// "RUNNING", "ERROR", "NONE"; the last one repeats; SUCCESS without any) and records each tick
// under its title. PerPerson (a decorator): ticks its child once per given stage board, making each
// one the tick's stage board in turn, as a node that runs a subtree per person does, and answers
// the last child status.
#include <map>
#include <string>
#include <vector>

#include "behaviortree/base_node.h"
#include "behaviortree/blackboard.h"
#include "behaviortree/node_registry.h"

namespace glimmora::behaviortree::testing {

struct ProbeLog {
  std::vector<std::string> ticks;   // titles, in tick order
  std::vector<std::string> inits;   // titles, in init-pass order
  std::vector<std::string> resets;  // titles, in reset-pass order
  int built = 0;                    // probes constructed
  int builtWithoutProperties = 0;   // of which got no properties
  int Count(const std::string& title) const;
};

class Probe : public Action {
 public:
  Probe(const NodeArgs& args, ProbeLog& log);
  Status tick(Tick& tick) override;
  void init(Tick& tick) override;
  void reset(Tick& tick) override;

 private:
  ProbeLog& log_;
  std::vector<Status> answers_;
  size_t next_ = 0;
};

class PerPerson : public Decorator {
 public:
  PerPerson(const NodeArgs& args, std::vector<Blackboard*> stages);
  Status tick(Tick& tick) override;

 private:
  std::vector<Blackboard*> stages_;
};

// "Probe" (and "PerPerson" over the given boards) in a registry of their own.
NodeRegistry ProbeNodes(ProbeLog& log, std::vector<Blackboard*> stages = {});

}  // namespace glimmora::behaviortree::testing
