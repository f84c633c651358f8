#pragma once
// OrvelBehavior: the base of every behaviour (script component). The owner drives the lifecycle
// (Awake, Start, Update, LateUpdate, AfterRender, Package, Disable, Destroy); the base turns the calls
// into the hooks _OnAwake, _OnStart, _OnUpdate, ... and makes the start step happen once per Awake.
//
// hasStarted is a field of the object: absent (never awoken), false (awoken, not started) or true
// (started). Start runs only while it is exactly false.
//
// A C++ behaviour overrides the virtual hooks. A class made at run time (an extension of a behaviour
// class) may instead hold a function under the hook's name; the base hooks call such a function.
#include <string>

#include "core/object_model.h"
#include "core/value_names.h"
#include "value/class_table_fwd.h"

namespace glimmora::core {

class OrvelBehavior : public Object {
 public:
  // The class record, registered as "OrvelBehavior" (base Object) on first use.
  static const ClassPtr& Class(const value::ClassTable& classes);

  void Awake();
  void Start();
  void Update(double frameTime);
  void LateUpdate(double frameTime);
  void AfterRender();
  Value Package();
  void Disable();
  void Destroy();
  // Resource files the behaviour needs when the effect is packaged; none by default.
  virtual Values GetResourceDependencies();
  void SetUniqueKey(Value hostID, Value path);

  Value hasStarted() const { return rawget("hasStarted"); }

 protected:
  virtual void _OnAwake() { CallHook("_OnAwake", {}); }
  virtual void _OnStart() { CallHook("_OnStart", {}); }
  virtual void _OnUpdate(double frameTime) { CallHook("_OnUpdate", {Num(frameTime)}); }
  virtual void _OnLateUpdate(double frameTime) { CallHook("_OnLateUpdate", {Num(frameTime)}); }
  virtual void _OnAfterRender() { CallHook("_OnAfterRender", {}); }
  virtual Value _OnPackage() { return CallHook("_OnPackage", {}); }
  virtual void _OnDisable() { CallHook("_OnDisable", {}); }
  virtual void _OnDestroy() { CallHook("_OnDestroy", {}); }

 private:
  // The hook held by the object's class chain as a function, called with the receiver first.
  Value CallHook(std::string_view name, Values args);
};

// Describes the script class of OrvelBehavior in the runtime's class table (when its library installs).
void DescribeOrvelBehaviorClass(value::ClassTable& classes);

using BehaviorPtr = std::shared_ptr<OrvelBehavior>;

// Defines a behaviour class T (deriving from OrvelBehavior) under a name. Like most behaviour
// classes, its initialiser does not run the base's, so its objects start with hasStarted absent.
template <class T>
ClassPtr DefineBehavior(std::string_view name, const ClassPtr& base) {
  static_assert(std::is_base_of_v<OrvelBehavior, T>, "behaviours derive from OrvelBehavior");
  return DefineClass<T>(base, name);
}
// The same over OrvelBehavior of that class table.
template <class T>
ClassPtr DefineBehavior(const value::ClassTable& classes, std::string_view name) {
  return DefineBehavior<T>(name, OrvelBehavior::Class(classes));
}
// A behaviour class T whose objects are made as T(runtime), the runtime its class is described in.
template <class T>
ClassPtr DefineRuntimeBehavior(runtime::Runtime& runtime, std::string_view name, const ClassPtr& base) {
  static_assert(std::is_base_of_v<OrvelBehavior, T>, "behaviours derive from OrvelBehavior");
  return DefineRuntimeClass<T>(runtime, base, name);
}
template <class T>
ClassPtr DefineRuntimeBehavior(runtime::Runtime& runtime, const value::ClassTable& classes,
                               std::string_view name) {
  return DefineRuntimeBehavior<T>(runtime, name, OrvelBehavior::Class(classes));
}

}  // namespace glimmora::core
