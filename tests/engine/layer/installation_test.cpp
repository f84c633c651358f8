/*
 * Checks how the engine layer is put into a runtime and what it does there: its steps run once and
 * in order, and replaced operations, field writers, framework callbacks and actor nodes then work
 * through it. The first tests use the current runtime, where installed operations stay, so they
 * must cope with what is already there. The last two build a runtime of their own, one with a
 * native module switched off and one starting from the core alone. Install does the installing;
 * tamrixengine only hands out the finished layer and throws where it is not installed.
 */
#include <gtest/gtest.h>

#include "core/bundle/bundle_system.h"
#include "core/bundle/serialization_tool.h"
#include "core/install.h"
#include "core/nodes/actor_node.h"
#include "engine/content/generate_uuid.h"
#include "engine/install.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/installation_steps.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "engine/resources/device_resource.h"
#include "engine/scene/layer_field_writers.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/class_table.h"
#include "value/error.h"

namespace glimmora::engine {
namespace {

using value::Value;
using value::Values;

TEST(EngineLayer, LoadsOnceInItsOrderAndAnswersTheEngineModuleItself) {
  EngineModule& first = tamrixengine(runtime::Current());
  const int installs = runtime::Current().Get<value::ClassTable>().InstallCount();
  ASSERT_TRUE(first.isInstalled());
  EngineModule& second = tamrixengine(runtime::Current());
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(&first, &tamrixcore(runtime::Current())) << "the layer and the native module are one object";
  EXPECT_EQ(runtime::Current().Get<value::ClassTable>().InstallCount(), installs)
      << "a second load installs nothing";
  // The names stand in the order in which the steps ran. The test that resumes an installation
  // relies on "node extensions" coming right before "native modules".
  EXPECT_EQ(
      first.installedSteps(),
      (std::vector<std::string>{"engine module", "content extension", "component wrappers", "scene extension",
                                "string extension", "node extensions", "native modules", "module members"}));
  // A member attached by the layer is a member of the native module too.
  EXPECT_EQ(tamrixcore(runtime::Current()).member("DeviceResource"),
            Value(DeviceResource::Module(runtime::Current())));
  // OwnerOf gives the name under which the operation was installed; an empty name stands for the
  // engine's own, as checked for IComponent's Awake in the next test.
  EXPECT_EQ(runtime::Current().Get<value::ClassTable>().OwnerOf(Scene::Type(), "Update"),
            std::optional<std::string>("scene extension"));
}

TEST(EngineLayer, ReplacementsFollowTheRuleOfExtension) {
  tamrixengine(runtime::Current());
  auto& ext = runtime::Current().Get<value::ClassTable>();
  ScenePtr scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("extension");
  NodePtr node = scene->CreateNode(CT_NODE);
  auto animation = node->CreateComponent(CT_ANIMATION);
  auto render = node->CreateComponent(CT_RENDER);
  auto transform = node->CreateComponent(CT_TRANSFORM);
  ASSERT_TRUE(animation && render && transform);

  // One concrete class: the animation component's Awake; its siblings keep the engine's own.
  // The replacement stays installed for the rest of the process: it writes into a journal it shares.
  auto journal = std::make_shared<std::vector<std::string>>();
  const auto& calls = *journal;
  int made = 0;
  // The factory may refer to the local made because it runs only during InstallOperation. The
  // function it returns lives on in the class table and so shares ownership of the journal
  // instead.
  auto make = [&made, journal](Operation kept) {
    ++made;
    return value::MakeFunction("Awake", [journal, kept](const Values& args) -> Values {
      journal->push_back("replacement");
      kept->body(args);  // the engine's own operation, kept at installation
      return {};
    });
  };
  EXPECT_TRUE(ext.InstallOperation("test awake", AnimationComponent::Type(), "Awake", make));
  // The same owner, class and operation a second time: the installation is refused and the factory
  // is not even called, so made stays at 1.
  EXPECT_FALSE(ext.InstallOperation("test awake", AnimationComponent::Type(), "Awake", make))
      << "installed once";
  EXPECT_EQ(made, 1);
  // Had the second installation gone through, the outer replacement would call the inner one
  // through kept, and the journal would hold two entries.
  CallOperation(Value(animation), "Awake");
  EXPECT_EQ(calls, std::vector<std::string>{"replacement"}) << "no replacement wraps a replacement";
  EXPECT_TRUE(animation->isAwake());
  CallOperation(Value(render), "Awake");
  EXPECT_EQ(calls.size(), 1u);
  // RenderComponent has no Awake of its own: a lookup from its class and one from its base end at
  // the same function.
  EXPECT_EQ(ext.FindOperation(RenderComponent::Type().base(), "Awake"),
            ext.FindOperation(render->RTTI(), "Awake"));
  EXPECT_EQ(ext.OwnerOf(IComponent::Type(), "Awake"), std::optional<std::string>(""));

  // A base class: every derived class sees an operation added to IComponent.
  ext.InstallOperation("test base", IComponent::Type(), "Describe", [](Operation kept) {
    // No Describe existed before, so there is nothing to keep. An operation added this way gets
    // null and must not call it.
    EXPECT_EQ(kept, nullptr);
    return value::MakeFunction("Describe", [](const Values& args) -> Values {
      return {Value(value::Arg(args, 0).asHandle()->GetTypeName())};
    });
  });
  // Installed on the base, the operation still receives the object itself and so answers with the
  // concrete class's name.
  EXPECT_EQ(CallOperation(Value(render), "Describe")[0], Value("RenderComponent"));
  EXPECT_EQ(CallOperation(Value(transform), "Describe")[0], Value("TransformComponent"));
  // A node is not a component, so the addition to IComponent does not reach it, and calling a
  // missing operation by name throws instead of answering nothing.
  EXPECT_FALSE(HasOperation(Value(node), "Describe"));
  EXPECT_THROW(CallOperation(Value(node), "Describe"), value::Error);
}

TEST(EngineLayer, RegistersTheLayerFieldWritersOnce) {
  auto& bundles = runtime::Current().Get<core::bundle::BundleSystem>();
  // A writer registered before the layer loads (as a test or host may do) is kept by the layer.
  if (tamrixcore(runtime::Current()).installedSteps().empty() && !bundles.FindFieldWriter("LayerMask"))
    bundles.OnSerialize("LayerMask", WriteLayerMask);
  EXPECT_NO_THROW(tamrixengine(runtime::Current()));
  ASSERT_TRUE(bundles.FindFieldWriter("Layer"));
  ASSERT_TRUE(bundles.FindFieldWriter("LayerMask"));
  EXPECT_NO_THROW(RegisterLayerFieldWriters(runtime::Current()))
      << "once per process: a later call registers nothing";

  // A node written after the layer loaded stores its layer as the text of its digits.
  ScenePtr scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("field writers");
  NodePtr node = scene->CreateNode(CT_NODE);
  // Bit 40 lies beyond 32 bits: 2^40 is 1099511627776, and a writer that cut the mask to 32 bits
  // would store 0. The shift starts from a LayerMask because a plain 1 is an int, too narrow for
  // it.
  node->SetLayer(LayerMask{1} << 40);
  const Value buffer = bundles.Serialize(Value(node));
  ASSERT_TRUE(buffer.isString());
  // Reads the layer back from the encoded buffer and not from the node, so the stored form itself
  // is checked.
  auto [decoder, version] = core::bundle::SerializationTool::GetDecoder(*buffer.asString());
  ASSERT_TRUE(decoder);
  EXPECT_EQ(core::bundle::SerializationTool::GetAttribute(*decoder)->rawget("Layer"), Value("1099511627776"));
  runtime::Current().Get<Engine>().GetSceneManager().DeleteSceneById(scene->GetStaticID());
}

TEST(EngineLayer, FrameworkCallbacksReachScriptAndEngineAgentsByMethodName) {
  tamrixengine(runtime::Current());
  Framework& framework = runtime::Current().Get<Engine>().GetFramework();
  ASSERT_TRUE(framework.HasMethodCaller());
  std::vector<std::string> calls;
  auto agent = value::Table::Make();
  agent->rawset("OnKey", Value(value::MakeFunction("OnKey", [&](const Values& args) -> Values {
                  // Argument 0 is the agent itself; the dispatched key follows as argument 1.
                  calls.push_back("script " + *value::Arg(args, 1).asString());
                  return {};
                })));
  ScenePtr scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("callbacks");
  ASSERT_TRUE(framework.AddKeyboardCallback(Value(agent), "OnKey"));
  ASSERT_TRUE(framework.AddKeyboardCallback(Value(scene), "GetUpdateTime"));  // an engine operation
  corelib::LogCapture log;
  framework.Dispatch(Framework::CallbackKind::Keyboard, {Value("A")});
  EXPECT_EQ(calls, std::vector<std::string>{"script A"});
  // The scene's callback leaves no trace in calls, so it is judged by the log: no error of the
  // framework's own about a callback. Other messages, such as one from the operation about the
  // text "A", are not looked at.
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "Framework: callback"));
  // Both entries go before the test ends, since the agent's function writes to the local calls and
  // the scene is deleted next.
  framework.RemoveKeyboardCallback(Value(agent), "OnKey");
  framework.RemoveKeyboardCallback(Value(scene), "GetUpdateTime");
  runtime::Current().Get<Engine>().GetSceneManager().DeleteSceneById(scene->GetStaticID());
}

TEST(EngineLayer, GenerateUUIDNeverRepeats) {
  const std::string a = GenerateUUID(), b = GenerateUUID();
  EXPECT_FALSE(a.empty());
  EXPECT_NE(a, b);
}

TEST(EngineLayer, ActorNodesForwardToEngineNodes) {
  tamrixengine(runtime::Current());
  ScenePtr scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("actors");
  NodePtr parent = scene->CreateNode(CT_NODE), child = scene->CreateNode(CT_NODE);
  parent->CreateComponent(CT_TRANSFORM);
  auto wrap = [](const NodePtr& n) {
    auto actor = core::ConstructAs<core::ActorNode>(core::ActorNode::Class(glimmora::testing::Classes()));
    actor->SetNativeNode(Value(n));
    return actor;
  };
  auto p = wrap(parent), c = wrap(child);
  p->SetName(Value("parent"));
  EXPECT_EQ(parent->GetName(), "parent");
  // The actor hands out the engine's own component, not a wrapper around it.
  EXPECT_EQ(p->GetComponent(value::Int(CT_TRANSFORM)), Value(parent->GetComponent(CT_TRANSFORM)));
  EXPECT_EQ(p->GetComponentTypes().asTable()->length(), 1);
  // AttachNode takes only actors; anything else leaves the tree as it was and raises no error.
  p->AttachNode(Value(child));  // a raw engine node: ignored
  EXPECT_TRUE(parent->GetChildrens().empty());
  p->AttachNode(Value(c));
  ASSERT_EQ(parent->GetChildrens().size(), 1u);
  // The actor is unwrapped on the way: the engine's tree holds the engine node child, not the
  // actor c.
  EXPECT_EQ(parent->GetChildrens()[0], child);
}

}  // namespace
}  // namespace glimmora::engine

namespace glimmora::engine {
namespace {

// In a runtime of its own, installed up to the libraries the layer builds on: the installation runs
// there with the head-pose module missing.
TEST(EngineLayerWithoutHeadPose, StopsAtTheNativeModulesAndResumesThere) {
  runtime::Runtime rt;
  // Makes rt the current runtime for this test. Declared after rt, it ends before rt is destroyed.
  runtime::RuntimeScope scope(rt);
  for (const runtime::Library* below : kLibrary.buildsOn) rt.Install(*below);
  EXPECT_THROW(tamrixengine(runtime::Current()), std::logic_error)
      << "nothing installs the layer on a first ask";
  SetNativeModuleAvailable(runtime::Current(), "pnpestimates", false);
  // The missing module does not make Install throw; that the layer is unfinished shows only in the
  // state checked below.
  rt.Install(kLibrary);
  // The native module can be had while the layer is incomplete, whereas tamrixengine still throws
  // at this point.
  EngineModule& module = tamrixcore(runtime::Current());
  EXPECT_FALSE(module.isInstalled());
  EXPECT_FALSE(rt.IsInstalled("engine"));
  EXPECT_THROW(tamrixengine(runtime::Current()), std::logic_error);
  // The step that could not finish, "native modules", is not recorded, so the list ends with the
  // one before it and the next Install knows where to go on.
  EXPECT_EQ(module.installedSteps().back(), "node extensions");
  const int installs = rt.Get<value::ClassTable>().InstallCount();
  SetNativeModuleAvailable(runtime::Current(), "pnpestimates", true);
  rt.Install(kLibrary);
  EXPECT_TRUE(module.isInstalled());
  EXPECT_TRUE(rt.IsInstalled("engine"));
  EXPECT_EQ(&tamrixengine(runtime::Current()), &module);
  EXPECT_EQ(module.installedSteps().back(), "module members");
  // Two steps were left, "native modules" and "module members". An equal count means that they
  // installed no operation and that no earlier step installed its own again.
  EXPECT_EQ(rt.Get<value::ClassTable>().InstallCount(), installs) << "done steps are not run again";
}

// The layer builds on the libraries below it: installing it into a runtime that has only the core
// installs them first, each before the layer.
TEST(EngineLayerWithoutHeadPose, InstallsTheLibrariesItBuildsOnFirst) {
  runtime::Runtime rt;
  runtime::RuntimeScope scope(rt);
  rt.Install(core::kLibrary);
  rt.Install(kLibrary);
  EXPECT_TRUE(rt.IsInstalled("engine"));
  // Installed() lists the libraries in the order they went in. With the layer last, finding the
  // others present in the loop below is enough to show that each came before it.
  ASSERT_EQ(rt.Installed().back(), "engine");
  for (const runtime::Library* below : kLibrary.buildsOn)
    EXPECT_TRUE(rt.IsInstalled(below->name)) << below->name;
  EXPECT_TRUE(tamrixengine(runtime::Current()).isInstalled());
}

}  // namespace
}  // namespace glimmora::engine
