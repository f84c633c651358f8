#pragma once
// What the script node wrappers forward to on the native node they wrap. Native node classes come
// from different modules (the core library's Actor, the engine's nodes), so each module binds, on its
// class's hooks record in the class table, how its nodes answer (a class builder's `.NodeAccess(...)`);
// a type without one answers through its nearest base that has one. The core library binds Actor's
// when it installs; the engine layer binds its nodes' when it installs.
//
// A native node also links back to its script wrapper (the native field `_Script`). The link is held
// weakly on both sides, so neither keeps the other alive.
#include <functional>

#include "core/value_names.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/native_type_record.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::core {

struct NativeNodeAccess {
  std::function<std::string(const value::NativeObject&)> getName;
  std::function<void(value::NativeObject&, const std::string&)> setName;
  // Attaches/detaches a native child below the node; false when refused.
  std::function<bool(value::NativeObject&, const value::NativePtr&)> attach;
  std::function<bool(value::NativeObject&, const value::NativePtr&)> detach;
  std::function<Value(const value::NativeObject&)> objectId;
  // The list of the node's component types, and its component of a type (absent when none).
  std::function<TablePtr(const value::NativeObject&)> componentTypes;
  std::function<Value(const value::NativeObject&, const Value&)> component;
};

// Binds the core library's Actor access (core::Install does).
void RegisterActorNodeAccess(value::ClassTable& classes);
// The access in force in `classes` for the object's type or its nearest base; null when none (or
// released).
const NativeNodeAccess* FindNativeNodeAccess(const value::ClassTable& classes,
                                             const value::NativeObject& node);

// The native node's back link to its script wrapper (`_Script`): set, and read (absent when unset or
// the wrapper is gone).
void SetNativeScript(const value::NativePtr& node, const TablePtr& wrapper);
TablePtr GetNativeScript(const value::NativeObject& node);

}  // namespace glimmora::core

namespace glimmora::value {
// `.NodeAccess(access)` on a class builder: the access of the class's nodes (replacing any).
template <>
struct HookSlot<hooks::NodeAccess> {
  template <class T>
  static void Set(ClassTable&, NativeClass& record, core::NativeNodeAccess access) {
    record.hooks().Use<core::NativeNodeAccess>() = std::move(access);
  }
};
}  // namespace glimmora::value
