// The engine layer wires the component hook registry into the scene update: once the layer is
// loaded, Scene:Update runs the update hooks of enhanced components after the engine's own update
// and before the scripts' Update, and their late hooks after the engine's late update and before the
// scripts' LateUpdate.
#include <gtest/gtest.h>

#include <cstdio>

#include "blueprint_defined/bluedefined.h"
#include "blueprint_events/event_dispatcher.h"
#include "core/behavior/orvel_behavior.h"
#include "engine/components/component_wrappers.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "engine/scene/scene_extension.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/vision/arplane_component.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/function.h"

namespace glimmora::engine {
namespace {

using value::Value;

// Where the component, its hooks and the script write, since none of them can reach the fixture.
// It is null outside a test, and Write then drops the text.
std::vector<std::string>* journal = nullptr;

void Write(const std::string& text) {
  if (journal) journal->push_back(text);
}

// With %g, 0.25 gives "0.25" and 0.5 gives "0.5", as the expected lists have them; std::to_string
// would add zeros up to six decimals.
std::string Fmt(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// A component class of this test, enhanced with both hook kinds; it also records the engine's own
// per-frame calls of the component.
class HookedComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  using IComponent::IComponent;

 protected:
  void OnUpdate(double t) override { Write("engine update " + Fmt(t)); }
  void OnLateUpdate(double t) override { Write("engine late " + Fmt(t)); }
};

// A number chosen for this test and not a named enumerator; it must not meet another registered
// component type.
constexpr auto kHooked = static_cast<ComponentType>(910);

// The record is made on the first call and the same one is returned from then on, so that the
// registration and the hooks below refer to one class.
const value::NativeTypeRecord& HookedComponent::Type() {
  static const value::NativeTypePtr record = MakeEngineType("LayerHookedComponent", &IComponent::Type());
  return *record;
}

void DefineHookedComponent() {
  static const char done = 0;
  // The address of done is the key and its value is not read. The registration is done once for
  // each runtime, however many tests call this from SetUp.
  if (runtime::Current().Once(&done))
    [] {
      RegisterComponentType(kHooked, HookedComponent::Type(), [](const auto& host) {
        return std::make_shared<HookedComponent>(kHooked, host);
      });
      // The hooks stay registered after a test ends, so they write through the journal pointer and
      // hold no reference to a fixture.
      runtime::Current().Get<components::HookRegistry>().Enhance(
          HookedComponent::Type(),
          {{components::FT_UPDATE, [](const ComponentPtr&, double t) { Write("hook update " + Fmt(t)); }},
           {components::FT_LATEUPDATE, [](const ComponentPtr&, double t) { Write("hook late " + Fmt(t)); }}});
    }();
}

class Script : public core::OrvelBehavior {
 protected:
  void _OnUpdate(double t) override { Write("script update " + Fmt(t)); }
  void _OnLateUpdate(double t) override { Write("script late " + Fmt(t)); }
};

class LayerHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    tamrixengine(runtime::Current());
    DefineHookedComponent();
    journal = &calls;
    scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("layer hooks");
  }
  void TearDown() override {
    // Cleared before the scene is deleted, so that nothing run by the deletion is recorded and the
    // pointer does not outlive calls.
    journal = nullptr;
    runtime::Current().Get<Engine>().GetSceneManager().DeleteSceneById(scene->GetStaticID());
  }

  std::vector<std::string> calls;
  ScenePtr scene;
};

TEST_F(LayerHooks, TheLayerInstallsTheWrappersAndSceneUpdateRunsTheHooksInOrder) {
  EXPECT_TRUE(components::ComponentWrappersInstalled(runtime::Current()))
      << "loading the layer installs the component wrappers";
  NodePtr node = scene->CreateNode(CT_NODE);
  ASSERT_TRUE(node->CreateComponent(kHooked));
  static const char clsKey = 0;
  // The address of clsKey marks this class's place in the runtime: the first ask defines the
  // class, and later asks get it back.
  const value::ClassPtr& cls = runtime::Current().Local<value::ClassPtr>(
      &clsKey, [] { return core::DefineBehavior<Script>(glimmora::testing::Classes(), "HookOrderScript"); });
  // The script sits on a second node, so the order checked below is that of the passes over the
  // whole scene and not of the components within one node.
  auto script =
      std::static_pointer_cast<ScriptComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_SCRIPT));
  auto behaviour = core::ConstructAs<Script>(cls);
  behaviour->Awake();
  script->AddInstance("comm:script/hook_order.lua", Value(behaviour));

  Update(scene, 0.25);
  EXPECT_EQ(calls, (std::vector<std::string>{"engine update 0.25", "hook update 0.25", "script update 0.25",
                                             "engine late 0.25", "hook late 0.25", "script late 0.25"}));
  calls.clear();
  // Another time step shows that each frame passes on its own value, and the list of six shows
  // that no hook was enrolled a second time.
  Update(scene, 0.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"engine update 0.5", "hook update 0.5", "script update 0.5",
                                             "engine late 0.5", "hook late 0.5", "script late 0.5"}))
      << "each update runs each hook once";

  // Another scene's update does not run this scene's hooks.
  ScenePtr other = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("layer hooks other");
  calls.clear();
  Update(other, 0.25);
  EXPECT_TRUE(calls.empty());
  // TearDown deletes only the fixture's scene, so this one is deleted here.
  runtime::Current().Get<Engine>().GetSceneManager().DeleteSceneById(other->GetStaticID());
}

TEST_F(LayerHooks, AWrapperInstalledByTheLayerPublishesFromSceneUpdate) {
  NodePtr node = scene->CreateNode(CT_NODE);
  auto plane =
      std::dynamic_pointer_cast<vision::ARPlaneComponent>(node->CreateComponent(vision::CT_AR_PLANE));
  ASSERT_TRUE(plane);
  auto& bus = runtime::Current().Get<blueprint_events::EventDispatcher>();
  const Value hasPlane{blueprint_defined::Event::VirtualEvent::HasPlane};
  std::vector<Value> heard;
  // Serves only as a token: the listener is registered under it and taken out again by it.
  auto owner = value::Table::Make();
  auto listener = value::MakeFunction("listener", [&heard](const value::Values& args) -> value::Values {
    // The published value is argument 1; argument 0 is not looked at.
    heard.push_back(value::Arg(args, 1));
    return {};
  });
  bus.RegisterCallback(Value(plane->GetContentPath()), hasPlane, listener, Value(owner));
  plane->SetPlane(true, vision::ARPlaneComponent::arHorizontalObject);
  // One change of the plane followed by one frame must give exactly one event.
  Update(scene, 1.0 / 30.0);
  // Comes before the ASSERT, which leaves the test when it fails: the listener refers to the local
  // heard and must not stay on the bus after that.
  bus.DeregisterCallback(Value(owner));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], value::Int(vision::ARPlaneComponent::arHorizontalObject));
}

}  // namespace
}  // namespace glimmora::engine
