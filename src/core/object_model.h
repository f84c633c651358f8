#pragma once
// The object model over class records (value/class_record.h): the root record Object,
// extension, construction and the type tests of the object base.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/value_names.h"
#include "runtime/runtime_fwd.h"
#include "value/class_record.h"
#include "value/class_table_fwd.h"
#include "value/function.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::core {

// The root record `Object` of the current runtime: no __name, no __typeid, no super; empty __members
// and __typeinfos.
const ClassPtr& ObjectClass();
// Describes Object in the runtime's class table (the core library's install, first of its classes).
void DescribeObjectClass(value::ClassTable& classes);

// extend(name) on a class record; registers a named class with the RttiManager.
ClassPtr Extend(const ClassPtr& base, std::optional<std::string_view> name = std::nullopt);
// implement(...): copies own operations of each given class that the receiver does not resolve.
void Implement(const ClassPtr& receiver, const std::vector<ClassPtr>& sources);
// Calling a class record: a new object linked to the class, then its initialiser.
TablePtr Construct(const ClassPtr& cls, const Values& args = {});
// The same with the arguments where they lie.
TablePtr ConstructFrom(const ClassPtr& cls, Args args);
template <class T>
std::shared_ptr<T> ConstructAs(const ClassPtr& cls, const Values& args = {}) {
  return std::dynamic_pointer_cast<T>(Construct(cls, args));
}

// A typed C++ class: a named (or unnamed) extension whose objects are made by `make` (DefineClass: as
// T()). The initialiser is `init` when given, else a no-op: typed classes do not run Object's
// initialiser unless they say so.
template <class T, class Make>
ClassPtr DefineClassMadeBy(Make make, const ClassPtr& base, std::optional<std::string_view> name,
                           std::function<void(T&, const Values&)> init = {}) {
  static_assert(std::is_base_of_v<Table, T>, "typed classes derive from value::Object");
  ClassPtr cls = Extend(base, name);
  cls->setFactory([make = std::move(make)]() -> TablePtr { return make(); });
  cls->defDirect("new", [init](Args args, Results&) {
    if (!init || args.empty()) return;
    if (auto self = std::dynamic_pointer_cast<T>(args.front().asTable()))
      init(*self, Values(args.begin() + 1, args.end()));
  });
  return cls;
}
template <class T>
ClassPtr DefineClass(const ClassPtr& base, std::optional<std::string_view> name,
                     std::function<void(T&, const Values&)> init = {}) {
  return DefineClassMadeBy<T>([] { return std::make_shared<T>(); }, base, name, std::move(init));
}
// The same with objects made as T(runtime): each keeps the runtime its class was described in.
template <class T>
ClassPtr DefineRuntimeClass(runtime::Runtime& runtime, const ClassPtr& base,
                            std::optional<std::string_view> name,
                            std::function<void(T&, const Values&)> init = {}) {
  return DefineClassMadeBy<T>([&runtime] { return std::make_shared<T>(runtime); }, base, name,
                              std::move(init));
}

// Type tests of the object base.
bool Is(const Table& self, const ClassPtr& type);      // proper ancestry from the class link up
bool IsType(const Table& self, const ClassPtr& type);  // the receiver itself counts
// Compares type ids up the `super` chain; `other` is a class, an object or a native type record.
bool IsTypeOrDriverType(const Value& self, const Value& other);

Value GetTypeName(const Value& self);  // __name by lookup (a native object's type name)
Value GetTypeID(const Value& self);    // __typeid by lookup (a native object's type id)
std::string GetTypeNameText(const Value& self);
Value GetStaticID(const Table& self);  // _staticID by lookup
void SetStaticID(Table& self, Value id);
// "table: 0x..." of the receiver's address.
std::string GetObjectID(const void* address);
// Links an existing record to the class as an object of it.
TablePtr Cast(const ClassPtr& cls, const TablePtr& record);
// A deep copy: own fields copied, nested tables copied at every depth, class links shared.
TablePtr Clone(const TablePtr& self);

// Calls the operation `name` found by field lookup on the receiver, receiver first.
Values CallMethod(const Value& self, std::string_view name, Values args = {});
// The same call without a heap list: the receiver and `args` are passed as one span and the results
// written into `results` (cleared first). Allocation-free when the operation has a direct body and
// there are at most seven arguments.
void CallMethod(const Value& self, std::string_view name, Args args, Results& results);

}  // namespace glimmora::core
