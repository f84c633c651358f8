#pragma once
// A tree loaded with the effect node library and a Peek node, ticked on behalf of a fake owner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "behaviortree/behavior_tree.h"
#include "behaviortree/blackboard.h"
#include "behaviortree/effect/fake_targets.h"
#include "behaviortree/effect/tamrixbehavior.h"
#include "behaviortree/tick.h"
#include "detection_defined/effect_inputs.h"
#include "runtime/runtime.h"

namespace glimmora::behaviortree::effect::testing {

// What a Peek node saw of the owner's board at one of its calls ("init", "tick" or "reset").
struct Seen {
  value::Value target, face, actions, model, particles, sound;
  Blackboard* stage = nullptr;
  std::string pass;
};

// Records the board at each init, tick and reset and answers the statuses of "answers" in turn.
class Peek : public Action {
 public:
  Peek(const NodeArgs& args, std::vector<Seen>& seen) : Action(args), seen_(seen) {
    if (value::TablePtr list = properties ? properties->rawget("answers").asTable() : nullptr)
      for (const auto& [key, value] : *list)
        answers_.push_back(*value.asString() == "SUCCESS" ? Status::SUCCESS : Status::FAILURE);
  }
  void init(Tick& tick) override { Record(tick, "init"); }
  void reset(Tick& tick) override { Record(tick, "reset"); }
  Status tick(Tick& tick) override {
    Record(tick, "tick");
    if (answers_.empty()) return Status::SUCCESS;
    return answers_[next_++ % answers_.size()];
  }

 private:
  void Record(Tick& tick, const char* pass) {
    if (!tick.blackboard) {  // a reset pass may run without a board
      seen_.push_back({{}, {}, {}, {}, {}, {}, tick.nodestage, pass});
      return;
    }
    Blackboard& b = *tick.blackboard;
    seen_.push_back({b.get("targetscope"), b.get("facescope"), b.get("actionscope"), b.get("modelscope"),
                     b.get("particlescope"), b.get("soundscope"), tick.nodestage, pass});
  }
  std::vector<Seen>& seen_;
  std::vector<Status> answers_;
  size_t next_ = 0;
};

class EffectFixture : public ::testing::Test {
 protected:
  EffectFixture() {
    names.Register("Peek", [this](const NodeArgs& args) { return std::make_unique<Peek>(args, seen); });
  }
  void Load(const std::string& json) { tree.load(value::Value(json), &names, value::Value(owner)); }
  void Init() { tree.init(value::Value(owner), &board); }
  void Reset(Blackboard* on) { tree.reset(value::Value(owner), on); }
  Status TickRoot() {
    Tick tick(tree, value::Value(owner), &board);
    return tree.root()->_execute(tick);
  }
  detection_defined::EffectInputs& Inputs() {
    return runtime::Current().Get<detection_defined::EffectInputs>();
  }

  std::vector<Seen> seen;
  NodeRegistry names = TamrixBehavior(Inputs());
  std::shared_ptr<FakeOwner> owner = std::make_shared<FakeOwner>();
  BehaviorTree tree;
  Blackboard board;
};

}  // namespace glimmora::behaviortree::effect::testing
