#include "behaviortree/node_record.h"

#include <string>

#include "behaviortree/tressel3.h"
#include "value/error.h"

namespace glimmora::behaviortree {

value::Value& NodeRecord::OnBlackboard(const Tick& tick, const BaseNode& node) const {
  if (!tick.blackboard) throw value::Error(std::string(kBlackboardText));
  return tick.blackboard->slot(key_, tick.tree->id(), node.id());
}

std::int64_t StartTimeOf(const Tick& tick, const BaseNode& node, const NodeRecord& record) {
  value::Value& start = record.OnBlackboard(tick, node);
  std::int64_t value = NodeRecord::Count(start);
  if (value == 0) {
    value = tick.Now();
    start = value::Int(value);
  }
  return value;
}

}  // namespace glimmora::behaviortree
