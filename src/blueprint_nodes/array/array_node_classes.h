#pragma once
// The classes of folder "array": any-type nodes whose run is a declared body, and "MakeArray", whose
// element inputs the editor adds ("arraymore") and deletes.
#include "blueprint/graph/any_type_node.h"
#include "blueprint_nodes/node_declaration.h"

namespace glimmora::blueprint {

// A class of any-type nodes that run `body` (outputs written in place, as declared nodes do).
BlueNodeClassPtr AnyTypeBodyClass(NodeBody body);

// Data inputs "[1]", "[2]", ... ; output 1 "result": a new array of the inputs' values at every run.
class MakeArray : public BlueDynamicAnyTypePinsNode {
 public:
  static BlueNodeClassPtr Define();

  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;
  value::Values _OnUpdate(const value::Values& args) override;
  void _OnOrderChange(PinInfo& info, std::int64_t oldArgId, std::int64_t newArgId) override;
};

}  // namespace glimmora::blueprint
