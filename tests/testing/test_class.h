#pragma once
// Native classes that tests define. A class's descriptor is made once per process (like any Type()),
// but what a runtime knows of it is that runtime's: InstalledClass installs the descriptor into the
// current runtime's class table, with the members `bind` adds, the first time it is asked for there,
// so every test's runtime sees the class as freshly defined.
//
//   const value::NativeTypeRecord& Probe::Type() {
//     static const value::NativeTypePtr record = value::MakeNativeType("Probe", nullptr);
//     return testing::InstalledClass(record, [](value::NativeClass& c) { c.member<Probe>(...); });
//   }
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/native_type_record.h"

namespace glimmora::testing {

using BaseType = const value::NativeTypeRecord& (*)();

// The current runtime's class table: what a test hands the script classes' Class and Make.
inline value::ClassTable& Classes() {
  return runtime::Current().Get<value::ClassTable>();
}

// The record, installed in the current runtime; `base` (the base class's Type()) is asked first, so
// the base's members are bound before the derived class is installed over it.
template <class Bind>
const value::NativeTypeRecord& InstalledClass(const value::NativeTypePtr& record, Bind&& bind,
                                              BaseType base = nullptr) {
  if (base) base();
  auto& classes = runtime::Current().Get<value::ClassTable>();
  if (!classes.Find(record.get())) bind(classes.Install(*record));
  return *record;
}

inline const value::NativeTypeRecord& InstalledClass(const value::NativeTypePtr& record,
                                                     BaseType base = nullptr) {
  return InstalledClass(
      record, [](value::NativeClass&) {}, base);
}

}  // namespace glimmora::testing
