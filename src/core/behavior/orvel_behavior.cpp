#include "core/behavior/orvel_behavior.h"
#include "runtime/runtime.h"

namespace glimmora::core {
namespace {

std::shared_ptr<OrvelBehavior> Self(const Values& args) {
  return std::dynamic_pointer_cast<OrvelBehavior>(Arg(args, 0).asTable());
}

ClassPtr MakeClass() {
  ClassPtr cls = DefineClass<OrvelBehavior>(
      ObjectClass(), "OrvelBehavior",
      [](OrvelBehavior& self, const Values&) { self.rawset("hasStarted", Bool(false)); });
  // The lifecycle by name, for callers that reach behaviours through the dynamic layer.
  auto lifecycle = [&cls](const char* name, auto call) {
    cls->def(name, [call](const Values& args) -> Values {
      if (auto self = Self(args)) return call(*self, args);
      return {};
    });
  };
  lifecycle("Awake", [](OrvelBehavior& b, const Values&) -> Values {
    b.Awake();
    return {};
  });
  lifecycle("Start", [](OrvelBehavior& b, const Values&) -> Values {
    b.Start();
    return {};
  });
  lifecycle("Update", [](OrvelBehavior& b, const Values& a) -> Values {
    b.Update(Arg(a, 1).asNumber().value_or(0.0));
    return {};
  });
  lifecycle("LateUpdate", [](OrvelBehavior& b, const Values& a) -> Values {
    b.LateUpdate(Arg(a, 1).asNumber().value_or(0.0));
    return {};
  });
  lifecycle("AfterRender", [](OrvelBehavior& b, const Values&) -> Values {
    b.AfterRender();
    return {};
  });
  lifecycle("Package", [](OrvelBehavior& b, const Values&) -> Values { return {b.Package()}; });
  lifecycle("Disable", [](OrvelBehavior& b, const Values&) -> Values {
    b.Disable();
    return {};
  });
  lifecycle("Destroy", [](OrvelBehavior& b, const Values&) -> Values {
    b.Destroy();
    return {};
  });
  lifecycle("GetResourceDependencies", [](OrvelBehavior& b, const Values&) -> Values {
    return {Value(Table::List(b.GetResourceDependencies()))};
  });
  lifecycle("SetUniqueKey", [](OrvelBehavior& b, const Values& a) -> Values {
    b.SetUniqueKey(Arg(a, 1), Arg(a, 2));
    return {};
  });
  return cls;
}

}  // namespace

const ClassPtr& OrvelBehavior::Class() {
  static const char key = 0;
  return runtime::Current().Local<ClassPtr>(&key, [] { return MakeClass(); });
}

void OrvelBehavior::Awake() {
  rawset("hasStarted", Bool(false));
  _OnAwake();
}

void OrvelBehavior::Start() {
  Value state = hasStarted();
  if (!(state.isBoolean() && !*state.asBoolean())) return;
  rawset("hasStarted", Bool(true));
  _OnStart();
}

void OrvelBehavior::Update(double frameTime) {
  Value state = hasStarted();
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
  args.insert(args.begin(), Value(shared_from_this()));
  return CallFirst(hook, args);
}

}  // namespace glimmora::core
