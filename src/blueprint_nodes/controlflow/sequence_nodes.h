#pragma once
// The nodes of folder "controlflow" that run the chains behind all their exec outputs, one after
// another, within one execution: "Sequence" (outputs the editor adds), "Sequence2" and "Sequence5". The
// chain that reached them ends there once every branch has run; a branch that defers work (a "Delay")
// does not hold up the next one.
#include <cstdint>
#include <optional>

#include "blueprint/graph/any_type_node.h"
#include "blueprint/graph/blue_node.h"

namespace glimmora::blueprint {

// Exec outputs "then [1]", "then [2]", ... ; a deletion renames the outputs behind it.
class Sequence : public BlueDynamicAnyTypePinsNode {
 public:
  static BlueNodeClassPtr Define();

  Branch Update(std::optional<std::int64_t> execIdx) override;
  void _OnOrderChange(PinInfo& info, std::int64_t oldArgId, std::int64_t newArgId) override;
};

// A fixed number of exec outputs, all named "exec"; "Sequence5" never pauses at a breakpoint.
class FixedSequence : public BlueNode {
 public:
  Branch Update(std::optional<std::int64_t> execIdx) override;

 protected:
  virtual bool PausesPerBranch() const { return true; }
};

class Sequence5 : public FixedSequence {
 protected:
  bool PausesPerBranch() const override { return false; }
};

}  // namespace glimmora::blueprint
