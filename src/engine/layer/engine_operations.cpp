/*
 * Binds native methods of scenes, components, post effects and nodes under names in the runtime's
 * class table, then tells the framework and the core timer how to reach a method by name.
 * BindEngineOperations fetches the table and passes it to each binder in turn. Many of the bound
 * lambdas just adapt arguments and results: a missing argument gets a default, and a container
 * becomes a script list. The resolver given to the framework refers to the table by reference, so
 * the table has to live as long as callbacks are resolved.
 */
#include "engine/layer/engine_operations.h"

#include "core/nodes/native_node_access.h"
#include "core/object_model.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::engine {

using value::ClassBuilder;
using value::Value;
using value::Values;

namespace {

// A frame's time span: nothing given is no time.
using Seconds = std::optional<double>;

// Methods that take a time are wrapped so the argument can be left out: OnUpdate without one runs
// as OnUpdate(0.0), while 0.016 is passed on unchanged. CreateNode likewise falls back to CT_NODE
// and SetPhyscisDebugMesh to false.
void BindScene(value::ClassTable& classes) {
  ClassBuilder<Scene>(classes)
      .Method("OnStart", &Scene::OnStart)
      .Method("OnUpdate", [](Scene& s, Seconds t) { s.OnUpdate(t.value_or(0.0)); })
      .Method("OnAfterUpdate", [](Scene& s, Seconds t) { s.OnAfterUpdate(t.value_or(0.0)); })
      .Method("OnLateUpdate", [](Scene& s, Seconds t) { s.OnLateUpdate(t.value_or(0.0)); })
      .Method("OnPreRender", [](Scene& s, Seconds t) { s.OnPreRender(t.value_or(0.0)); })
      .Method("OnAfterRender", [](Scene& s, Seconds t) { s.OnAfterRender(t.value_or(0.0)); })
      .Method("GetUpdateTime", [](Scene& s, Seconds t) { return s.GetUpdateTime(t.value_or(0.0)); })
      .Method("GetActivedScriptComponents",
              [](Scene& s) {
                // A new list is built on each call, in the scene's order; adding to it or removing
                // from it does not change the scene.
                auto list = value::Table::Make();
                for (const auto& c : s.GetActivedScriptComponents()) list->push(Value(c));
                return list;
              })
      .Method(
          "CreateNode",
          [](Scene& s, std::optional<ComponentType> type) { return s.CreateNode(type.value_or(CT_NODE)); })
      // A node or its static id.
      .Method("DeleteNode",
              [](Scene& s, const Value& target) {
                // The kind of the argument picks the overload: a string is taken as a static id,
                // and anything else is read as a Node handle.
                if (target.isString())
                  s.DeleteNode(*target.asString());
                else
                  s.DeleteNode(target.asHandleOf<Node>());
              })
      .Method("GetNode", [](Scene& s, const std::string& staticId) { return s.GetNode(staticId); })
      .Method("GetRootNode", [](Scene& s) { return s.GetRootNode(); })
      .Method("GetName", [](Scene& s) { return s.GetName(); })
      .Method("GetStaticID", [](Scene& s) { return s.GetStaticID(); })
      .Method("SetSequence", &Scene::SetSequence)
      // The editor's view of a scene.
      .Method("GetDefaultRenderTarget", [](Scene& s) { return s.GetDefaultRenderTarget(); })
      .Method("SetPhyscisDebugMesh",
              [](Scene& s, std::optional<bool> on) { s.SetPhyscisDebugMesh(on.value_or(false)); })
      .Method("SetEditorCamera", &Scene::SetEditorCamera)
      .Method("GetEditorCamera", [](Scene& s) { return s.GetEditorCamera(); });
}

// The first group is bound on the base class, so derived component classes find it up their base
// chain unless they hold an operation of the same name. The source operations belong to
// BlueprintComponent and what derives from it.
void BindComponents(value::ClassTable& classes) {
  // Awake and Destroy are bound with the table itself (component_steps.h): the engine runs them
  // through it.
  ClassBuilder<IComponent>(classes)
      .Method("Start", &IComponent::Start)
      .Method("Update", [](IComponent& c, Seconds t) { c.Update(t.value_or(0.0)); })
      .Method("LateUpdate", [](IComponent& c, Seconds t) { c.LateUpdate(t.value_or(0.0)); })
      .Method("GetContentPath", [](IComponent& c) { return c.GetContentPath(); })
      .Method("GetHostNode", [](IComponent& c) { return c.GetHostNode(); });
  // The resource files a blueprint component depends on.
  ClassBuilder<tamrixcore::BlueprintComponent>(classes)
      .Method("AppendSource",
              [](tamrixcore::BlueprintComponent& c, const std::string& path) { c.AppendSource(path); })
      .Method("RemoveSource", [](tamrixcore::BlueprintComponent& c, const std::string& path) {
        return c.RemoveSource(path);
      });
}

// The post effect's own queue and parameter operations (the post-effect extension keeps SetQueue).
void BindPostEffects(value::ClassTable& classes) {
  // Has to run before the post-effect extension is installed: that extension's SetQueue keeps the
  // operation in force at that moment, which is meant to be the native one bound here.
  ClassBuilder<PostEffectEntity>(classes)
      .Method("SetQueue", &PostEffectEntity::SetQueue)
      .Method("SetParameter",
              [](PostEffectEntity& e, const std::string& name, const Value& v) { e.SetParameter(name, v); });
}

// How script node wrappers reach engine nodes (ActorNode and its subclasses forward through it).
void BindNodeAccess(value::ClassTable& classes) {
  // The receiver is cast to Node without a check. This holds because the accessors are registered
  // on Node's own record; calling one with an object of another native type would be undefined
  // behaviour.
  core::NativeNodeAccess a;
  a.getName = [](const value::NativeObject& n) { return static_cast<const Node&>(n).GetName(); };
  a.setName = [](value::NativeObject& n, const std::string& s) { static_cast<Node&>(n).SetName(s); };
  a.attach = [](value::NativeObject& n, const value::NativePtr& c) {
    // Unlike the receiver, the child can be any native object, so its type is tested. A null or
    // non-node child answers false and leaves the receiver untouched; detach follows the same
    // rule.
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
    // One entry per component, in the node's order, so a type that two components share appears
    // twice.
    auto list = value::Table::Make();
    for (const auto& c : static_cast<const Node&>(n).GetComponents())
      list->push(value::Int(c->GetComponentType()));
    return list;
  };
  a.component = [](const value::NativeObject& n, const Value& type) {
    // A type that does not read as an integer answers absent without asking the node.
    auto t = type.asInteger();
    return t ? Value(static_cast<const Node&>(n).GetComponent(static_cast<ComponentType>(*t))) : Value();
  };
  ClassBuilder<Node>(classes).NodeAccess(std::move(a));
}

// The framework's callbacks reach their agents' methods by name: a script object's through field
// lookup, an engine object's through the operations of its class.
void BindFrameworkCallbacks(runtime::Runtime& runtime, const value::ClassTable& classes) {
  // Two ways to a method are set up here. The caller looks it up and runs it in one go, raising
  // when an engine object lacks the operation; the resolver just returns the function, or absent,
  // so that the framework can hold on to it. The caller goes through the current runtime's class
  // table at the time of the call, the resolver through the table captured here.
  Framework& framework = runtime.Get<Engine>().GetFramework();
  framework.SetMethodCaller([](const Value& agent, const std::string& method, const Values& args) {
    if (agent.isHandle())
      CallOperation(agent, method, args);
    else
      core::CallMethod(agent, method, args);
  });
  // The core timer's timers reach their objects' methods the same way.
  runtime.Get<corelib::ITimerSystem>().SetMethodCaller([](const Value& object, const std::string& method) {
    // A timer passes no arguments, so an engine object's operation gets its receiver and nothing
    // else.
    if (object.isHandle())
      CallOperation(object, method, {});
    else
      core::CallMethod(object, method, {});
  });
  // Each callback's method is found once, and again when an extension changed the class table.
  framework.SetMethodResolver(
      [&classes](const Value& agent, std::string_view method) -> Value {
        // A released object resolves to absent here, where CallOperation would raise.
        if (value::NativePtr object = agent.asHandle()) {
          if (object->isReleased()) return {};
          value::FunctionPtr op = classes.FindOperation(*object, method);
          return op ? Value(op) : Value();
        }
        // An agent that is neither an engine object nor a table has no methods to find and
        // resolves to absent too.
        const value::Table* table = agent.tablePointer();
        return table ? table->get(method) : Value();
      },
      [&classes] { return classes.ChangeCount(); });
}

}  // namespace

// Needs the class table, the engine and the timer system to be available from the runtime. A
// replacement keeps the operation in force when it is installed, so an extension that wraps
// something bound here has to be installed after this call.
void BindEngineOperations(runtime::Runtime& runtime) {
  value::ClassTable& classes = runtime.Get<value::ClassTable>();
  BindScene(classes);
  BindComponents(classes);
  BindPostEffects(classes);
  BindNodeAccess(classes);
  BindFrameworkCallbacks(runtime, classes);
}

}  // namespace glimmora::engine
