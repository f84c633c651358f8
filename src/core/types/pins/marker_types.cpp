#include "core/types/pins/marker_types.h"

#include "core/types/descriptor.h"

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

MarkerTypes DefineMarkerTypes(const ClassPtr& baseType) {
  MarkerTypes t;
  t.any = WithAccessors(baseType, "AnyType");
  t.none = WithoutArguments(baseType, "NoneType");
  t.none->def("OnString", [](const Values&) -> Values { return {Value("None")}; });
  t.notNull = WithoutArguments(baseType, "NotNuLLType");
  t.execPin = WithAccessors(baseType, "ExecPinType");
  t.scriptInsRef = WithAccessors(baseType, "ScriptInsRefType");
  t.cameraPostEffectRef = WithAccessors(baseType, "CameraPostEffectRefType");
  t.face106 = WithAccessors(baseType, "Face106Type");
  t.iris = WithoutArguments(baseType, "IrisType");
  t.advance134 = WithoutArguments(baseType, "Advance134Type");
  t.faceAttribute = WithoutArguments(baseType, "FaceAttributeType");
  t.collisionData = WithoutArguments(baseType, "CollisionDataType");
  t.textureEntity = WithAccessors(baseType, "BlueTextureEntity");
  t.materialEntity = WithAccessors(baseType, "BlueMaterialEntity");
  return t;
}

}  // namespace glimmora::core::types::pins
