#include "behaviortree/actions/basic_actions.h"

#include "core/logging.h"

namespace glimmora::behaviortree {

Error::Error(const NodeArgs& args) : Action(args) {
  name = "Error";
}
Status Error::tick(Tick& /*tick*/) {
  return Status::ERROR;
}

Failer::Failer(const NodeArgs& args) : Action(args) {
  name = "Failer";
}
Status Failer::tick(Tick& /*tick*/) {
  return Status::SUCCESS;
}

Loger::Loger(const NodeArgs& args) : Action(args) {
  name = "Loger";
}
Status Loger::tick(Tick& /*tick*/) {
  core::LOG(properties ? properties->rawget("content") : value::Value());
  return Status::SUCCESS;
}

Runner::Runner(const NodeArgs& args) : Action(args) {
  name = "Runner";
}
Status Runner::tick(Tick& /*tick*/) {
  return Status::RUNNING;
}

Succeeder::Succeeder(const NodeArgs& args) : Action(args) {
  name = "Succeeder";
}
Status Succeeder::tick(Tick& /*tick*/) {
  return Status::SUCCESS;
}

}  // namespace glimmora::behaviortree
