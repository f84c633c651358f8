#include "behaviortree/actions/basic_actions.h"

#include "core/logging.h"

namespace glimmora::behaviortree {

FixedAnswer::FixedAnswer(const NodeArgs& args, const char* className, Status answer)
    : Action(args), answer_(answer) {
  name = className;
}
Status FixedAnswer::tick(Tick& /*tick*/) {
  return answer_;
}

Error::Error(const NodeArgs& args) : FixedAnswer(args, "Error", Status::ERROR) {}
Failer::Failer(const NodeArgs& args) : FixedAnswer(args, "Failer", Status::SUCCESS) {}
Runner::Runner(const NodeArgs& args) : FixedAnswer(args, "Runner", Status::RUNNING) {}
Succeeder::Succeeder(const NodeArgs& args) : FixedAnswer(args, "Succeeder", Status::SUCCESS) {}

Loger::Loger(const NodeArgs& args) : Action(args) {
  name = "Loger";
}
Status Loger::tick(Tick& /*tick*/) {
  core::LOG(properties ? properties->rawget("content") : value::Value());
  return Status::SUCCESS;
}

}  // namespace glimmora::behaviortree
