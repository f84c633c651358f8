#include "core/types/pins/marker_types.h"

#include "core/types/descriptor.h"
#include "core/types/script_types.h"

namespace glimmora::core::types::pins {

namespace {

// Types made with (get, set) keep BaseType's initialiser; the others ignore their arguments.
ClassPtr WithAccessors(const ClassPtr& base, std::string_view name) {
  return Extend(base, name);
}
ClassPtr WithoutArguments(const ClassPtr& base, std::string_view name) {
  ClassPtr cls = Extend(base, name);
  detail::DefNoArgInit(*cls);
  return cls;
}

}  // namespace

void DefineMarkerTypes(ScriptTypeCatalogue& c) {
  const ClassPtr& baseType = c.BaseType;
  c.AnyType = WithAccessors(baseType, "AnyType");
  c.NoneType = WithoutArguments(baseType, "NoneType");
  c.NoneType->def("OnString", [](const Values&) -> Values { return {Value("None")}; });
  c.NotNullType = WithoutArguments(baseType, "NotNuLLType");
  c.ExecPinType = WithAccessors(baseType, "ExecPinType");
  c.ScriptInsRefType = WithAccessors(baseType, "ScriptInsRefType");
  c.CameraPostEffectRefType = WithAccessors(baseType, "CameraPostEffectRefType");
  c.Face106Type = WithAccessors(baseType, "Face106Type");
  c.IrisType = WithoutArguments(baseType, "IrisType");
  c.Advance134Type = WithoutArguments(baseType, "Advance134Type");
  c.FaceAttributeType = WithoutArguments(baseType, "FaceAttributeType");
  c.CollisionDataType = WithoutArguments(baseType, "CollisionDataType");
  c.BlueTextureEntity = WithAccessors(baseType, "BlueTextureEntity");
  c.BlueMaterialEntity = WithAccessors(baseType, "BlueMaterialEntity");
}

}  // namespace glimmora::core::types::pins
