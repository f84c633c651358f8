#include "behaviortree/behavior_tree.h"

#include "behaviortree/tick.h"
#include "behaviortree/tree_loader.h"
#include "behaviortree/tree_shape.h"
#include "behaviortree/tressel3.h"
#include "value/error.h"

namespace glimmora::behaviortree {

BehaviorTree::BehaviorTree()
    : properties(value::Table::Make()), id_(value::Int(createUUID())), layout_(id_) {}

BehaviorTree::~BehaviorTree() = default;

void BehaviorTree::load(const value::Value& input, const NodeRegistry* names, const value::Value& target) {
  LoadedTree loaded = LoadTree(input, names, Tressel3::Current().root(), target,
                               TreeBounds{kMaxValues, kMaxNodes, kMaxVisits});
  if (!IsRunnableShape(loaded.nodes, loaded.root, kMaxDepth, kMaxVisits))
    throw value::Error(std::string(kInvalidTreeText));
  if (loaded.title) title = std::move(*loaded.title);
  if (loaded.description) description = std::move(*loaded.description);
  if (loaded.properties) properties = std::move(loaded.properties);
  nodes_ = std::move(loaded.nodes);
  root_ = loaded.root;
}

void BehaviorTree::init(const value::Value& target, Blackboard* blackboard) {
  if (!blackboard) throw value::Error(std::string(kBlackboardText));
  Tick tick(*this, target, blackboard);
  if (root_) root_->init(tick);
}

void BehaviorTree::reset(const value::Value& target, Blackboard* blackboard) {
  Tick tick(*this, target, blackboard);
  if (root_) root_->reset(tick);
}

void BehaviorTree::tick(const value::Value& target, Blackboard* blackboard) {
  if (!blackboard) throw value::Error(std::string(kBlackboardText));
  Tick tick(*this, target, blackboard);
  if (root_) (void)root_->_execute(tick);
}

value::Value BehaviorTree::dump() const {
  if (!root_) return {};
  value::TablePtr record = value::Table::Make();
  record->rawset("title", value::Value(title));
  record->rawset("description", value::Value(description));
  record->rawset("root", root_->id());
  record->rawset("properties", value::Value(properties));
  record->rawset("nodes", value::Value(value::Table::Make()));
  record->rawset("custom_nodes", value::Value(value::Table::Make()));
  return value::Value(record);
}

}  // namespace glimmora::behaviortree
