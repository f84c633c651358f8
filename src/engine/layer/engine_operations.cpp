#include "engine/layer/engine_operations.h"

#include "core/nodes/native_node_access.h"
#include "core/object_model.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::engine {

using value::Arg;
using value::Value;
using value::Values;

namespace {

template <class T>
void Bind(const char* name, std::function<Values(T&, const Values&)> body) {
  runtime::Current().Get<value::ClassTable>().EngineOperation(T::Type(), name,
                                                              MakeOperation<T>(name, std::move(body)));
}

double Seconds(const Values& args, size_t i) {
  return Arg(args, i).asNumber().value_or(0.0);
}

void BindScene() {
  Bind<Scene>("OnStart", [](Scene& s, const Values&) -> Values {
    s.OnStart();
    return {};
  });
  Bind<Scene>("OnUpdate", [](Scene& s, const Values& a) -> Values {
    s.OnUpdate(Seconds(a, 1));
    return {};
  });
  Bind<Scene>("OnAfterUpdate", [](Scene& s, const Values& a) -> Values {
    s.OnAfterUpdate(Seconds(a, 1));
    return {};
  });
  Bind<Scene>("OnLateUpdate", [](Scene& s, const Values& a) -> Values {
    s.OnLateUpdate(Seconds(a, 1));
    return {};
  });
  Bind<Scene>("OnPreRender", [](Scene& s, const Values& a) -> Values {
    s.OnPreRender(Seconds(a, 1));
    return {};
  });
  Bind<Scene>("OnAfterRender", [](Scene& s, const Values& a) -> Values {
    s.OnAfterRender(Seconds(a, 1));
    return {};
  });
  Bind<Scene>("GetUpdateTime", [](Scene& s, const Values& a) -> Values {
    return {value::Num(s.GetUpdateTime(Seconds(a, 1)))};
  });
  Bind<Scene>("GetActivedScriptComponents", [](Scene& s, const Values&) -> Values {
    auto list = value::Table::Make();
    for (const auto& c : s.GetActivedScriptComponents()) list->push(Value(c));
    return {Value(list)};
  });
  Bind<Scene>("CreateNode", [](Scene& s, const Values& a) -> Values {
    return {Value(s.CreateNode(static_cast<ComponentType>(Arg(a, 1).asInteger().value_or(CT_NODE))))};
  });
  Bind<Scene>("DeleteNode", [](Scene& s, const Values& a) -> Values {
    const Value& target = Arg(a, 1);
    if (target.isString())
      s.DeleteNode(*target.asString());
    else
      s.DeleteNode(target.asHandleOf<Node>());
    return {};
  });
  Bind<Scene>("GetNode", [](Scene& s, const Values& a) -> Values {
    return {Value(s.GetNode(value::ToText(Arg(a, 1))))};
  });
  Bind<Scene>("GetRootNode", [](Scene& s, const Values&) -> Values { return {Value(s.GetRootNode())}; });
  Bind<Scene>("GetName", [](Scene& s, const Values&) -> Values { return {Value(s.GetName())}; });
  Bind<Scene>("SetSequence", [](Scene& s, const Values& a) -> Values {
    s.SetSequence(static_cast<int>(Arg(a, 1).asInteger().value_or(0)));
    return {};
  });
  // The editor's view of a scene.
  Bind<Scene>("GetDefaultRenderTarget",
              [](Scene& s, const Values&) -> Values { return {Value(s.GetDefaultRenderTarget())}; });
  Bind<Scene>("SetPhyscisDebugMesh", [](Scene& s, const Values& a) -> Values {
    s.SetPhyscisDebugMesh(Arg(a, 1).truthy());
    return {};
  });
  Bind<Scene>("SetEditorCamera", [](Scene& s, const Values& a) -> Values {
    s.SetEditorCamera(Arg(a, 1).asHandleOf<CameraComponent>());
    return {};
  });
  Bind<Scene>("GetEditorCamera",
              [](Scene& s, const Values&) -> Values { return {Value(s.GetEditorCamera())}; });
}

void BindComponents() {
  // Awake and Destroy are bound with the table itself (component_steps.h): the engine runs them
  // through it.
  Bind<IComponent>("Start", [](IComponent& c, const Values&) -> Values {
    c.Start();
    return {};
  });
  Bind<IComponent>("Update", [](IComponent& c, const Values& a) -> Values {
    c.Update(Seconds(a, 1));
    return {};
  });
  Bind<IComponent>("LateUpdate", [](IComponent& c, const Values& a) -> Values {
    c.LateUpdate(Seconds(a, 1));
    return {};
  });
  Bind<IComponent>("GetContentPath",
                   [](IComponent& c, const Values&) -> Values { return {Value(c.GetContentPath())}; });
  Bind<IComponent>("GetHostNode",
                   [](IComponent& c, const Values&) -> Values { return {Value(c.GetHostNode())}; });
  // The resource files a blueprint component depends on.
  Bind<tamrixcore::BlueprintComponent>("AppendSource",
                                       [](tamrixcore::BlueprintComponent& c, const Values& a) -> Values {
                                         if (const std::string* path = Arg(a, 1).asString())
                                           c.AppendSource(*path);
                                         return {};
                                       });
  Bind<tamrixcore::BlueprintComponent>("RemoveSource",
                                       [](tamrixcore::BlueprintComponent& c, const Values& a) -> Values {
                                         const std::string* path = Arg(a, 1).asString();
                                         return {value::Bool(path && c.RemoveSource(*path))};
                                       });
}

// The post effect's own queue and parameter operations (the post-effect extension keeps SetQueue).
void BindPostEffects() {
  Bind<PostEffectEntity>("SetQueue", [](PostEffectEntity& e, const Values& a) -> Values {
    const Value& queue = Arg(a, 1);
    e.SetQueue(queue.asInteger().value_or(static_cast<std::int64_t>(queue.asNumber().value_or(0.0))));
    return {};
  });
  Bind<PostEffectEntity>("SetParameter", [](PostEffectEntity& e, const Values& a) -> Values {
    e.SetParameter(value::ToText(Arg(a, 1)), Arg(a, 2));
    return {};
  });
}

// How script node wrappers reach engine nodes (ActorNode and its subclasses forward through it).
void BindNodeAccess() {
  core::NativeNodeAccess a;
  a.getName = [](const value::NativeObject& n) { return static_cast<const Node&>(n).GetName(); };
  a.setName = [](value::NativeObject& n, const std::string& s) { static_cast<Node&>(n).SetName(s); };
  a.attach = [](value::NativeObject& n, const value::NativePtr& c) {
    auto child = std::dynamic_pointer_cast<Node>(c);
    return child && static_cast<Node&>(n).AttachNode(child);
  };
  a.detach = [](value::NativeObject& n, const value::NativePtr& c) {
    auto child = std::dynamic_pointer_cast<Node>(c);
    return child && static_cast<Node&>(n).DetachNode(child);
  };
  a.objectId = [](const value::NativeObject& n) {
    return value::Int(static_cast<std::int64_t>(static_cast<const Node&>(n).GetObjectID()));
  };
  a.componentTypes = [](const value::NativeObject& n) {
    auto list = value::Table::Make();
    for (const auto& c : static_cast<const Node&>(n).GetComponents())
      list->push(value::Int(c->GetComponentType()));
    return list;
  };
  a.component = [](const value::NativeObject& n, const Value& type) {
    auto t = type.asInteger();
    return t ? Value(static_cast<const Node&>(n).GetComponent(static_cast<ComponentType>(*t))) : Value();
  };
  core::RegisterNativeNodeAccess(Node::Type(), std::move(a));
}

// The framework's callbacks reach their agents' methods by name: a script object's through field
// lookup, an engine object's through the operations of its class.
void BindFrameworkCallbacks() {
  runtime::Current().Get<Engine>().GetFramework().SetMethodCaller(
      [](const Value& agent, const std::string& method, const Values& args) {
        if (agent.isHandle())
          CallOperation(agent, method, args);
        else
          core::CallMethod(agent, method, args);
      });
}

}  // namespace

void BindEngineOperations() {
  BindScene();
  BindComponents();
  BindPostEffects();
  BindNodeAccess();
  BindFrameworkCallbacks();
}

}  // namespace glimmora::engine
