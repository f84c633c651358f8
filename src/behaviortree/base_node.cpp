#include "behaviortree/base_node.h"

#include "behaviortree/tressel3.h"
#include "value/error.h"

namespace glimmora::behaviortree {

BaseNode::BaseNode(const NodeArgs& args)
    : parameters(value::Table::Make()),
      properties(args.properties ? args.properties : value::Table::Make()),
      id_(value::Int(createUUID())) {}

double BaseNode::NumberParameter(const NodeArgs& args, std::string_view key, std::int64_t fallback) {
  parameters->rawset(key, value::Int(fallback));
  return NumberProperty(args, key).value_or(static_cast<double>(fallback));
}

Status BaseNode::tick(Tick& /*tick*/) {
  return Status::None;
}

void BaseNode::init(Tick& tick) {
  for (BaseNode* child : Children()) child->init(tick);
}

void BaseNode::reset(Tick& tick) {
  for (BaseNode* child : Children()) child->reset(tick);
}

std::optional<double> NumberProperty(const NodeArgs& args, std::string_view key) {
  if (!args.properties) return std::nullopt;
  value::Value value = args.properties->rawget(key);
  if (value.isAbsent()) return std::nullopt;
  if (!value.isNumeric()) throw value::Error(std::string(kInvalidTreeText));
  return value.asNumber();
}

}  // namespace glimmora::behaviortree
