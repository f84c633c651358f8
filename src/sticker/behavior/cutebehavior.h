#pragma once
// cutebehavior (module glimmora.behavior.cutebehavior): the one version-1 trigger tree and its one
// blackboard, a service of the runtime (runtime.Get<sticker::cutebehavior>()). The sticker system's
// start-up calls Initialize once; each triggered element's update then has the tree ticked on
// itself. The tree keeps nothing between ticks (all trigger state is on the element), so it serves
// every element of every package.
//
// Initialize reads behdefined::behaviorPath's first entry through the file service, decodes it with
// the JSON reader and loads it with the node map (BehaviorNodes, then the runtime's own classes).
// A file that cannot be read or decoded, or that the tree runtime refuses (an unknown node name
// among them), is logged and leaves the tree empty: ticks then do nothing and triggered elements
// stay as they are.
#include <memory>

#include "behaviortree/behavior_tree.h"
#include "behaviortree/blackboard.h"
#include "behaviortree/node_registry.h"
#include "runtime/runtime_fwd.h"
#include "sticker/behavior/trigger_element.h"

namespace glimmora::sticker {

class cutebehavior {
 public:
  explicit cutebehavior(runtime::Runtime& runtime);

  // Loads the tree file; true when the tree has a root afterwards.
  bool Initialize();
  // Ticks the tree with the element as target (nothing without a tree). The element must be owned by
  // a shared pointer, as elements are made.
  void tick(TriggerElement& target);

  bool isLoaded() const { return tree_ && tree_->root(); }
  behaviortree::BehaviorTree* tree() const { return tree_.get(); }

 private:
  runtime::Runtime& runtime_;
  behaviortree::NodeRegistry nodes_;
  std::unique_ptr<behaviortree::BehaviorTree> tree_;
  behaviortree::Blackboard board_;
};

}  // namespace glimmora::sticker
