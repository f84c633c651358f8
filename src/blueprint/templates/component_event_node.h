#pragma once
// ComponentEventNode: what the event templates that listen on the component of data input 1 share
// (the overlap and recognition templates). Each event picks the exec output the chain goes on through
// (`nextExecIdx`: TRIGGER, or BREAK to run nothing); a reset runs nothing. In the editor, linking
// input 1 checks the linked component (a component without what the node asks for, _HasType, logs
// NOT_ENABLE), unlinking it logs the hint, and an edit compiles the node again.
#include <cstdint>

#include "blueprint/graph/blue_node.h"

namespace glimmora::blueprint {

class ComponentEventNode : public BlueNode {
 public:
  static constexpr std::int64_t BREAK = 0;
  static constexpr std::int64_t TRIGGER = 1;

  // Whether the component offers what the node listens for (any component by default).
  virtual bool _HasType(const value::Value& /*component*/) const { return true; }

  Branch _OnNextBranch() override { return nextExecIdx; }
  void _OnReset() override { nextExecIdx = BREAK; }
  void _OnLink(const value::TablePtr& pin, const BlueNodePtr& other,
               const value::TablePtr& otherPin) override;
  void _OnUnLink(const value::TablePtr& pin) override;
  void _OnUpdateByEditor() override;

  std::int64_t nextExecIdx = BREAK;
};

}  // namespace glimmora::blueprint
