/*
 * Holds the out-of-line parts of NodeRecord: the missing-board error and the elapsed-time reading.
 */
#include "behaviortree/node_record.h"

#include <string>

#include "behaviortree/tressel3.h"
#include "value/error.h"

namespace glimmora::behaviortree {

void NodeRecord::NoBlackboard() {
  throw value::Error(std::string(kBlackboardText));
}

double ElapsedSinceStart(const Tick& tick, const BaseNode& node, NodeRecord& record) {
  value::Value& start = record.OnBlackboard(tick, node);
  std::int64_t value = NodeRecord::Count(start);
  // 0 stands for "not started". A first call at clock 100 stores 100 and answers 0; a call at 103
  // answers 3.
  if (value == 0) {
    value = tick.Now();
    start = value::Int(value);
  }
  return static_cast<double>(tick.Now() - value);
}

}  // namespace glimmora::behaviortree
