#pragma once
// The marker classes and the array element wrapper that the graph, the compiler and the type registry
// share, one set per runtime (runtime::Current().Get<BlueMarkers>()).
//
// - BlueSelf ("BlueSelf"): an input literal of this class stands for the blueprint's host scene node.
// - BlueprintSelf ("BlueprintSelf"): an input literal of this class stands for the blueprint itself.
// - ArrayItemWrap ("ArrayItemWrap", stored member `value`): one element of an array default. Each
//   element carries its own map of member descriptors, copied from the class's when it is made, so
//   that the owner of the array can give one element's `value` a descriptor of its own.
//
// Markers carry nothing; scene bundles store them as empty records of their type name and read them
// back by name, so the names are registered when the set is made. The classes are taken from the type
// registry when a set made them before (class names are registered once per registry).
#include "core/object_model.h"

namespace glimmora::blueprint {

class BlueMarkers {
 public:
  BlueMarkers();

  const value::ClassPtr& BlueSelfClass() const { return blueSelf_; }
  const value::ClassPtr& BlueprintSelfClass() const { return blueprintSelf_; }
  const value::ClassPtr& ArrayItemWrapClass() const { return arrayItemWrap_; }

  value::TablePtr BlueSelf() const;
  value::TablePtr BlueprintSelf() const;
  value::TablePtr ArrayItemWrap() const;

 private:
  value::ClassPtr blueSelf_, blueprintSelf_, arrayItemWrap_;
};

// The element wrapper's operations, for C++ callers (the same are found by name on the element).
void SetTypeInfo(const value::TablePtr& element, const value::Value& descriptor);
value::Value GetTypeInfo(const value::TablePtr& element);

}  // namespace glimmora::blueprint
