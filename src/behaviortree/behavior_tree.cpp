#include "behaviortree/behavior_tree.h"

#include "behaviortree/tick.h"
#include "behaviortree/tree_loader.h"
#include "behaviortree/tree_shape.h"
#include "behaviortree/tressel3.h"
#include "core/value/error.h"

namespace glimmora::behaviortree {

BehaviorTree::BehaviorTree() : properties(core::Table::Make()), id_(core::Int(createUUID())) {}

BehaviorTree::~BehaviorTree() = default;

void BehaviorTree::load(const core::Value& input, const NodeRegistry* names, const core::Value& target) {
  LoadedTree loaded = LoadTree(input, names, Tressel3::Current().root(), target);
  if (!IsRunnableShape(loaded.nodes, loaded.root, kMaxDepth, kMaxVisits))
    throw core::Error(std::string(kInvalidTreeText));
  if (loaded.title) title = std::move(*loaded.title);
  if (loaded.description) description = std::move(*loaded.description);
  if (loaded.properties) properties = std::move(loaded.properties);
  nodes_ = std::move(loaded.nodes);
  root_ = loaded.root;
}

void BehaviorTree::init(const core::Value& target, Blackboard* blackboard) {
  if (!blackboard) throw core::Error(std::string(kBlackboardText));
  Tick tick(*this, target, blackboard);
  if (root_) root_->init(tick);
}

void BehaviorTree::reset(const core::Value& target, Blackboard* blackboard) {
  Tick tick(*this, target, blackboard);
  if (root_) root_->reset(tick);
}

void BehaviorTree::tick(const core::Value& target, Blackboard* blackboard) {
  if (!blackboard) throw core::Error(std::string(kBlackboardText));
  Tick tick(*this, target, blackboard);
  if (root_) (void)root_->_execute(tick);
}

core::Value BehaviorTree::dump() const {
  if (!root_) return {};
  core::TablePtr record = core::Table::Make();
  record->rawset("title", core::Value(title));
  record->rawset("description", core::Value(description));
  record->rawset("root", root_->id());
  record->rawset("properties", core::Value(properties));
  record->rawset("nodes", core::Value(core::Table::Make()));
  record->rawset("custom_nodes", core::Value(core::Table::Make()));
  return core::Value(record);
}

}  // namespace glimmora::behaviortree
