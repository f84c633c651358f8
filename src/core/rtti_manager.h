#pragma once
// RttiManager: the one registry in which type names are looked up, one per runtime. It is the
// runtime's class table of native types (value/class_table.h) with a map of script classes beside
// it, so script classes and native types share one name space: a name is registered once, first come
// first served, and a native type keeps its name.
#include <string>
#include <string_view>
#include <utility>

#include "core/object_model.h"
#include "core/value_names.h"
#include "runtime/runtime_fwd.h"
#include "value/class_table.h"
#include "value/value.h"

namespace glimmora::core {

class RttiManager {
 public:
  explicit RttiManager(runtime::Runtime& runtime);

  // Registers a script class; a taken name logs "class %s is duplicate" and changes nothing.
  void RegisterClass(std::string_view name, const ClassPtr& cls);
  // A new object of the named type: a script class (constructed with the scene only) or a native
  // object for the host (deactivated for "Node" with attachMode set). Raises on an absent name.
  Value Newinstance(const Value& name, const Value& host = {}, const Value& scene = {},
                    const Value& attachMode = {});
  // The script class of that name, else the native type record, else absent.
  Value GetRttiByName(const Value& name) const;
  bool HaveClass(const Value& name) const;
  bool HaveClass(std::string_view name) const { return HaveClass(Value(name)); }
  bool HaveClass(const char* name) const { return HaveClass(Value(name)); }
  // The registered script class; raises "[GetClass] <name> is nil" for anything else.
  ClassPtr GetClass(const Value& name) const;
  ClassPtr GetClass(std::string_view name) const { return GetClass(Value(name)); }
  ClassPtr GetClass(const char* name) const { return GetClass(Value(name)); }
  // Names and class records of every registered class deriving from OrvelBehavior (not the base).
  std::pair<Values, Values> GetAllBehavior() const;

  // The script map, name -> class record, in registration order.
  const Table& classes() const { return *classes_; }
  ClassTable& native() const { return native_; }

 private:
  TablePtr classes_;
  ClassTable& native_;
};

}  // namespace glimmora::core
