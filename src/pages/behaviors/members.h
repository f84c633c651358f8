#pragma once
// Member registration for the gift-scene behaviours: each member a descriptor of the type catalogue
// (core/types, ScriptTypes) registered in stored order. The members live as the object's own fields;
// the accessors given are operations of the class (object) -> value and (object, value).
#include <functional>
#include <memory>
#include <string_view>

#include "core/behavior/orvel_behavior.h"
#include "core/object_model.h"
#include "runtime/runtime.h"

#include "value/class_table.h"

namespace glimmora::pages::behaviors {

// A behaviour class T registered under `name` (base OrvelBehavior) whose objects are made by
// T(runtime), the runtime the class is described in; its initialiser `init` gives each object its
// defaults.
template <class T>
value::ClassPtr DefineRuntimeBehavior(runtime::Runtime& runtime, std::string_view name, void (*init)(T&)) {
  value::ClassPtr cls = core::Extend(core::OrvelBehavior::Class(runtime.Get<value::ClassTable>()), name);
  cls->setFactory([&runtime] { return std::make_shared<T>(runtime); });
  cls->defDirect("new", [init](value::Args args, value::Results&) {
    if (args.empty()) return;
    if (auto self = std::dynamic_pointer_cast<T>(args.front().asTable())) init(*self);
  });
  return cls;
}

// A plain value member, read and written under its name.
void PlainMember(const value::ClassPtr& cls, std::string_view name);
// A reference to engine objects of the native type `typeName` ("Node", "AnimationComponent").
void ReferenceMember(value::ClassTable& classes, const value::ClassPtr& cls, std::string_view name,
                     std::string_view typeName, std::string_view getter, std::string_view setter);
// A list of references to engine objects of the native type `typeName`.
void ReferenceArrayMember(value::ClassTable& classes, const value::ClassPtr& cls, std::string_view name,
                          std::string_view typeName, std::string_view getter, std::string_view setter);
// A list member whose element-default function is the getter itself.
void ArrayMember(const value::ClassPtr& cls, std::string_view name, std::string_view getter,
                 std::string_view setter);

// The list held in the object's field, made (empty) when the field holds none.
value::TablePtr ListField(value::Table& self, std::string_view field);

}  // namespace glimmora::pages::behaviors
