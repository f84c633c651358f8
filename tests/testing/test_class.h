#pragma once
// Native classes that tests define. A class's descriptor is made once per process (like any Type()),
// but what a runtime knows of it is that runtime's: InstalledClass installs the descriptor into the
// current runtime's class table, with the members `bind` adds, the first time it is asked for there,
// so every test's runtime sees the class as freshly defined.
//
//   const core::NativeTypeRecord& Probe::Type() {
//     static const core::NativeTypePtr record = core::MakeNativeType("Probe", nullptr);
//     return testing::InstalledClass(record, [](core::NativeClass& c) { c.member<Probe>(...); });
//   }
#include "core/value/class_table.h"
#include "core/value/native_type_record.h"
#include "runtime/runtime.h"

namespace glimmora::testing {

using BaseType = const core::NativeTypeRecord& (*)();

// The record, installed in the current runtime; `base` (the base class's Type()) is asked first, so
// the base's members are bound before the derived class is installed over it.
template <class Bind>
const core::NativeTypeRecord& InstalledClass(const core::NativeTypePtr& record, Bind&& bind,
                                             BaseType base = nullptr) {
  if (base) base();
  auto& classes = runtime::Current().Get<core::ClassTable>();
  if (!classes.Find(record.get())) bind(classes.Install(*record));
  return *record;
}

inline const core::NativeTypeRecord& InstalledClass(const core::NativeTypePtr& record,
                                                    BaseType base = nullptr) {
  return InstalledClass(
      record, [](core::NativeClass&) {}, base);
}

}  // namespace glimmora::testing
