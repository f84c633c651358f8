/*
 * Runs a behaviour's lifecycle: callers use the public steps, from C++ or by name through the
 * class record, and these hand over to the underscore-named hooks. The hasStarted field links
 * them, since Awake clears it and Start sets it, so _OnStart runs once per Awake even when Update
 * comes first.
 */
#include "core/behavior/orvel_behavior.h"
#include "core/script_class.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::core {
namespace {

ClassPtr MakeClass() {
  // The initialiser writes false too, so an object that never had Awake called still starts on its
  // first Update.
  ClassPtr cls = DefineClass<OrvelBehavior>(
      ObjectClass(), "OrvelBehavior",
      [](OrvelBehavior& self, const Values&) { self.rawset("hasStarted", Bool(false)); });
  // The lifecycle by name, for callers that reach behaviours through the dynamic layer. A frame time
  // that is not a number reads as 0.
  auto seconds = [](const Value& time) { return time.asNumber().value_or(0.0); };
  Describe<OrvelBehavior>(*cls)
      .Method("Awake", [](OrvelBehavior& b) { b.Awake(); })
      .Method("Start", [](OrvelBehavior& b) { b.Start(); })
      .Method("Update", [seconds](OrvelBehavior& b, const Value& time) { b.Update(seconds(time)); })
      .Method("LateUpdate", [seconds](OrvelBehavior& b, const Value& time) { b.LateUpdate(seconds(time)); })
      .Method("AfterRender", [](OrvelBehavior& b) { b.AfterRender(); })
      .Method("Package", [](OrvelBehavior& b) { return b.Package(); })
      .Method("Disable", [](OrvelBehavior& b) { b.Disable(); })
      .Method("Destroy", [](OrvelBehavior& b) { b.Destroy(); })
      .Method("GetResourceDependencies",
              [](OrvelBehavior& b) { return Value(Table::List(b.GetResourceDependencies())); })
      .Method("SetUniqueKey",
              [](OrvelBehavior& b, const Value& key, const Value& value) { b.SetUniqueKey(key, value); });
  return cls;
}

}  // namespace

void DescribeOrvelBehaviorClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<OrvelBehavior>(&MakeClass);
}

const ClassPtr& OrvelBehavior::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<OrvelBehavior>();
}

void OrvelBehavior::Awake() {
  rawset("hasStarted", Bool(false));
  _OnAwake();
}

void OrvelBehavior::Start() {
  Value state = hasStarted();
  // Only a boolean false lets the start go on; an absent or non-boolean field counts as not
  // startable.
  if (!(state.isBoolean() && !*state.asBoolean())) return;
  // Set before the hook runs, so a Start or Update called from inside _OnStart does not start the
  // behaviour again.
  rawset("hasStarted", Bool(true));
  _OnStart();
}

void OrvelBehavior::Update(double frameTime) {
  Value state = hasStarted();
  // A late start happens within the same frame, ahead of _OnUpdate.
  if (state.isBoolean() && !*state.asBoolean()) Start();
  _OnUpdate(frameTime);
}

void OrvelBehavior::LateUpdate(double frameTime) {
  _OnLateUpdate(frameTime);
}
void OrvelBehavior::AfterRender() {
  _OnAfterRender();
}
Value OrvelBehavior::Package() {
  return _OnPackage();
}
void OrvelBehavior::Disable() {
  _OnDisable();
}
void OrvelBehavior::Destroy() {
  _OnDestroy();
}

Values OrvelBehavior::GetResourceDependencies() {
  return {};
}

void OrvelBehavior::SetUniqueKey(Value hostID, Value path) {
  rawset("_hostID", std::move(hostID));
  rawset("_path", std::move(path));
}

Value OrvelBehavior::CallHook(std::string_view name, Values args) {
  Value hook = get(name);
  if (!hook.isFunction()) return Value();
  // The object goes in front as the hook's self: arguments {0.5} become {self, 0.5}.
  args.insert(args.begin(), Value(shared_from_this()));
  return CallFirst(hook, args);
}

}  // namespace glimmora::core
