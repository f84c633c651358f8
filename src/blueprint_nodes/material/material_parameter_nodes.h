#pragma once
// The nodes of folder "material" that set one parameter of a material: a scalar, a scalar held to
// the range the material declares, a two-, three- or four-component vector, a 2D texture and a cube
// texture. Each sets the value only when the material declares the parameter with the type it handles
// (SetParameterNode); what goes wrong stays on the node as its warning until the graph stops or resets.
#include "blueprint/templates/set_parameter_node.h"

namespace glimmora::blueprint {

// SetScalarValue, SetVector2Value, SetVector3Value, SetVector4Value: the value as it comes, when the
// declared type is `Required`.
template <tamrixcore::MaterialValueType Required>
class SetTypedParameter : public SetParameterNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override {
    SetParameter(args, GetParameterType(args), Required);
    return {};
  }
};

// A value above the declared range's ceil becomes ceil, below its floor floor.
class SetScalarValueInRange : public SetParameterNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
};

class SetTexture2D : public SetParameterNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
};

class SetTextureCube : public SetParameterNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
};

// The value clamped to [floor, ceil]; a value inside stays as it is.
float ClampToRange(float value, const tamrixcore::FloatRange& range);

}  // namespace glimmora::blueprint
