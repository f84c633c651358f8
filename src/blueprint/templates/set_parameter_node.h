#pragma once
// SetParameterNode: the base of the nodes that set one parameter of a material by name (input 1 the
// material entity, default the self marker; input 2 the parameter name; input 3 the value). It finds
// the value type the material declares for the name and sets the parameter only when that type is
// the one the node handles; a 2D texture on the sticker-quad material also sets "_TexAspect" to the
// image's width / height. What goes wrong is kept in the node's errorWarning.
#include <optional>

#include "blueprint/graph/blue_node.h"
#include "platform/tamrixcore/material_property.h"

namespace glimmora::blueprint {

class SetParameterNode : public BlueNode {
 public:
  using ValueType = tamrixcore::MaterialValueType;
  // The declared value type of parameter args[2] of material args[1], or none.
  std::optional<ValueType> GetParameterType(const value::Values& args);
  // Sets parameter args[2] of material args[1] to args[3] when paraType is rightType.
  void SetParameter(const value::Values& args, std::optional<ValueType> paraType, ValueType rightType);
};

}  // namespace glimmora::blueprint
