// The script lifecycle of engine nodes: the per-component passes, the end-of-load and start-of-save
// passes, component deletion, the editor's prefab marks and cloning through the memory form.
#include <gtest/gtest.h>

#include <algorithm>

#include "bundle_loading/bundle_loader.h"
#include "core/bundle/bundle_system.h"
#include "core/members/member_register.h"
#include "core/types/script_types.h"
#include "engine/components/component_wrappers.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "engine/nodes/node_lifecycle.h"
#include "lifecycle_probe.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/class_table.h"
#include "value/native_members.h"

namespace glimmora::engine::test {
namespace {

using value::Value;

// Gives each test a new scene and a journal of its own. The shared journal pointer is aimed at
// calls while the test runs, and Take empties that list, so an expectation sees just the steps
// written since the Take before it.
class NodeLifecycle : public ::testing::Test {
 protected:
  // The engine module goes in before the recorders, so whatever audio operations it installs are
  // the ones the recorders keep and call on. The journal is connected last, which leaves the steps
  // of the setup itself out of calls.
  void SetUp() override {
    tamrixengine(runtime::Current());
    RecordAudioSteps();
    scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("lifecycle");
    Journal() = &calls;
  }
  // The pointer is cleared before the reset, so steps caused by tearing the scenes down are
  // dropped, and the static pointer does not outlive the vector it points to.
  void TearDown() override {
    Journal() = nullptr;
    runtime::Current().Get<Engine>().Reset();
  }
  // The name is set before the attach, so the parent receives the node under its final name.
  NodePtr MakeNode(const std::string& name, const NodePtr& parent = nullptr) {
    NodePtr node = scene->CreateNode(CT_NODE);
    node->SetName(name);
    if (parent) parent->AttachNode(node);
    return node;
  }
  // The exchange moves the entries out and leaves an empty list in the same vector object, so the
  // address held by Journal() stays valid.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  // The calls but the component wakes (a component's Start wakes it first, once).
  std::vector<std::string> TakeWithoutWakes() {
    std::vector<std::string> out;
    // Just the audio wake is dropped: {"audio Start", "audio Awake", "probe Start"} becomes
    // {"audio Start", "probe Start"}, while a "probe Awake" would stay and fail the comparison.
    for (auto& c : Take())
      if (c != "audio Awake") out.push_back(std::move(c));
    return out;
  }

  ScenePtr scene;
  std::vector<std::string> calls;
};

// The expectations compare whole lists, so they fix the order, audio component before probe, and
// also that each step is written exactly once per pass.
TEST_F(NodeLifecycle, PassesCallEachComponentThenItsInstances) {
  NodePtr node = MakeNode("driven");
  node->CreateComponent(CT_AUDIO);
  AddProbe(node, "probe")->Awake();  // a behaviour starts once it is awake
  Take();                            // the wakes

  // The first pass can still wake the audio component, so wakes are filtered out here. The later
  // passes compare the unfiltered list, which also shows that no second wake happens.
  Start(node);
  EXPECT_EQ(TakeWithoutWakes(), (std::vector<std::string>{"audio Start", "probe Start"}));
  Update(node, 0.5);
  EXPECT_EQ(Take(), (std::vector<std::string>{"audio Update", "probe Update"}));
  LateUpdate(node, 0.5);
  EXPECT_EQ(Take(), (std::vector<std::string>{"audio LateUpdate", "probe LateUpdate"}));
  AfterRender(node, 0.5);
  EXPECT_EQ(Take(), (std::vector<std::string>{"probe AfterRender"})) << "components get no AfterRender";

  // The child gets an audio component of its own, so a pass that went down the tree would give two
  // "audio Update" entries instead of one.
  NodePtr child = MakeNode("child", node);
  child->CreateComponent(CT_AUDIO);
  Take();
  Update(node, 0.5);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "audio Update"), 1) << "children are not visited";
}

// All six passes must accept a node that has nothing to visit. The empty journal shows that no
// hook or step ran on behalf of a missing component.
TEST_F(NodeLifecycle, ANodeWithoutComponentsPassesWithoutEffect) {
  NodePtr node = MakeNode("empty");
  Start(node);
  Update(node, 1.0);
  LateUpdate(node, 1.0);
  AfterRender(node, 1.0);
  OnDeserializeFinished(node);
  OnSerializeStarted(node);
  EXPECT_TRUE(calls.empty());
}

TEST_F(NodeLifecycle, EndOfLoadRunsTheFinishedHookThenAwakeThenEachInstancesAwake) {
  NodePtr node = MakeNode("loaded");
  node->CreateComponent(CT_AUDIO);
  auto first = AddProbe(node, "first");
  auto second = AddProbe(node, "second");
  Start(node);
  Take();

  OnDeserializeFinished(node);
  std::vector<std::string> got = Take();
  // This check has to be fatal: got[0], got[1] and begin() + 2 below would reach past the end of a
  // shorter list.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], "audio finished");
  EXPECT_EQ(got[1], "audio Awake");
  // The first two entries have a fixed order, the hook and then the component's Awake. The order
  // among the instances is left open, so they are sorted and "second Awake" before "first Awake"
  // passes too.
  std::vector<std::string> instances(got.begin() + 2, got.end());
  std::sort(instances.begin(), instances.end());
  EXPECT_EQ(instances, (std::vector<std::string>{"first Awake", "second Awake"}));
  EXPECT_EQ(first->hasStarted(), value::Bool(false)) << "Awake clears the started flag";
  EXPECT_EQ(second->hasStarted(), value::Bool(false));
}

// The node has an audio and a script component, yet one entry is expected: the recorders hook the
// save of audio components alone, and a probe writes nothing when saved.
TEST_F(NodeLifecycle, StartOfSaveRunsTheSaveStartedHookOfEachComponentType) {
  NodePtr node = MakeNode("saved");
  node->CreateComponent(CT_AUDIO);
  AddProbe(node, "probe");
  Take();
  OnSerializeStarted(node);
  EXPECT_EQ(Take(), (std::vector<std::string>{"audio save started"}));
}

// The writer's start-of-save pass reaches each node through the operation in force for its class:
// one replaced after a first write (on the base class, or on one derived class alone) is called for
// each node of the classes it covers, and the others keep the lifecycle's pass.
TEST_F(NodeLifecycle, WritingCallsTheStartOfSaveOperationThatEachNodesClassHasNow) {
  auto& bundles = runtime::Current().Get<core::bundle::BundleSystem>();
  // The tree is top, text, leaf, each below the one before and each with an audio component. The
  // node of the derived class sits between two of the base class, so the pass has to choose the
  // operation anew at each level.
  NodePtr top = MakeNode("top");
  top->CreateComponent(CT_AUDIO);
  NodePtr text = scene->CreateNode(CT_TEXT_NODE);
  text->SetName("text");
  text->CreateComponent(CT_AUDIO);
  top->AttachNode(text);
  NodePtr leaf = MakeNode("leaf", text);
  leaf->CreateComponent(CT_AUDIO);
  Take();
  // A write journals other steps as well, such as "audio save finished". Filtering on "save
  // started" keeps both the hook's "audio save started" and a replacement's "text save started
  // text".
  auto saveStarts = [&] {
    std::vector<std::string> got;
    for (std::string& c : Take())
      if (c.find("save started") != std::string::npos) got.push_back(std::move(c));
    return got;
  };
  // This write comes before any replacement, so a writer that held on to the operations it found
  // here would fail the checks that follow.
  ASSERT_TRUE(bundles.SerializeToMemoryBuffer(Value(scene)));
  EXPECT_EQ(saveStarts().size(), 3u) << "the lifecycle's pass: one hook per audio component";

  auto& classes = runtime::Current().Get<value::ClassTable>();
  // Installs an operation that writes "<mark> save started <node name>" and then calls the one it
  // replaced. That last call is what keeps the three audio hooks running. mark and kept are
  // captured by value because the function is used after this lambda has returned.
  auto replace = [&classes](const value::NativeTypeRecord& type, std::string mark) {
    classes.InstallOperation(
        "save-started probe " + mark, type, "OnSerializeStarted", [mark](value::FunctionPtr kept) {
          return value::MakeFunction("OnSerializeStarted", [kept, mark](const value::Values& args) {
            auto node = args.at(0).asHandleOf<Node>();
            Journal()->push_back(mark + " save started " + node->GetName());
            return kept->body(args);
          });
        });
  };
  // RTTI() gives the record of the node's own class although the variable is a plain NodePtr, so
  // the replacement covers text nodes alone. The list then holds three audio entries and one text
  // entry, four in all.
  replace(*text->RTTI(), "text");
  ASSERT_TRUE(bundles.SerializeToMemoryBuffer(Value(scene)));
  std::vector<std::string> got = saveStarts();
  EXPECT_EQ(std::count(got.begin(), got.end(), "text save started text"), 1) << ::testing::PrintToString(got);
  EXPECT_EQ(std::count(got.begin(), got.end(), "audio save started"), 3) << "every hook still runs";
  EXPECT_EQ(got.size(), 4u) << "the text node's class alone replaced it";

  // The base class is replaced after the derived one, which must not displace the operation the
  // text node already has: top and leaf write "node" entries, text writes its "text" entry. This
  // round also writes through Serialize instead of SerializeToMemoryBuffer, so both ways of
  // writing are covered.
  replace(Node::Type(), "node");
  bundles.Serialize(Value(scene));
  got = saveStarts();
  for (const char* expected : {"node save started top", "node save started leaf", "text save started text"})
    EXPECT_EQ(std::count(got.begin(), got.end(), expected), 1) << expected;
  EXPECT_EQ(std::count(got.begin(), got.end(), "node save started text"), 0)
      << "the derived class's own operation holds for it";
  EXPECT_EQ(std::count(got.begin(), got.end(), "audio save started"), 3);
}

// The loader's end-of-load pass reaches each loaded node through the operation in force for its
// class, as the writer's start-of-save pass does: a replacement on one derived class or on the base
// is called for the nodes of the classes it covers, the others keep the lifecycle's pass.
TEST_F(NodeLifecycle, LoadingFinishesEachNodeThroughTheOperationThatItsClassHasNow) {
  auto& bundles = runtime::Current().Get<core::bundle::BundleSystem>();
  auto& loader = runtime::Current().Get<bundle_loading::BundleLoader>();
  NodePtr top = MakeNode("top");
  top->CreateComponent(CT_AUDIO);
  NodePtr text = scene->CreateNode(CT_TEXT_NODE);
  text->SetName("text");
  text->CreateComponent(CT_AUDIO);
  top->AttachNode(text);
  NodePtr leaf = MakeNode("leaf", text);
  leaf->CreateComponent(CT_AUDIO);
  // The scene is written once and each round loads these same bytes, so the rounds differ only in
  // the operations installed between them.
  const Value bytes = bundles.Serialize(Value(scene));
  ASSERT_TRUE(bytes.isString());
  // Loads the bytes into a new scene and returns the end-of-load entries. The Take at the start
  // matters: the earlier save left "audio save finished" entries, which contain "finished" and
  // would pass the filter below.
  auto finishes = [&] {
    Take();
    ScenePtr target = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("loaded");
    EXPECT_TRUE(
        loader.DeserializeFromBuffer(*bytes.asString(), core::bundle::DeserializeMode::Prefab, Value(target))
            .ok());
    std::vector<std::string> got;
    for (std::string& c : Take())
      if (c.find("finished") != std::string::npos) got.push_back(std::move(c));
    return got;
  };
  EXPECT_EQ(finishes(), std::vector<std::string>(3, "audio finished")) << "the lifecycle's pass";

  auto& classes = runtime::Current().Get<value::ClassTable>();
  // The entry reads "<mark> finished <node name>", so it passes the filter in finishes. Calling
  // kept afterwards runs the lifecycle's own pass, which gives the audio entries.
  auto replace = [&classes](const value::NativeTypeRecord& type, std::string mark) {
    classes.InstallOperation(
        "load-finished probe " + mark, type, "OnDeserializeFinished", [mark](value::FunctionPtr kept) {
          return value::MakeFunction("OnDeserializeFinished", [kept, mark](const value::Values& args) {
            auto node = args.at(0).asHandleOf<Node>();
            Journal()->push_back(mark + " finished " + node->GetName());
            return kept->body(args);
          });
        });
  };
  replace(*text->RTTI(), "text");
  std::vector<std::string> got = finishes();
  EXPECT_EQ(std::count(got.begin(), got.end(), "text finished text"), 1) << ::testing::PrintToString(got);
  EXPECT_EQ(std::count(got.begin(), got.end(), "audio finished"), 3) << "every hook still runs";
  EXPECT_EQ(got.size(), 4u) << "the text node's class alone replaced it";

  // With both classes replaced, the three loaded nodes give two "node" entries and one "text"
  // entry next to the three audio entries. A "node finished text" entry would mean that the base
  // operation had run for the derived class.
  replace(Node::Type(), "node");
  got = finishes();
  for (const char* expected : {"node finished top", "node finished leaf", "text finished text"})
    EXPECT_EQ(std::count(got.begin(), got.end(), expected), 1) << expected << ::testing::PrintToString(got);
  EXPECT_EQ(std::count(got.begin(), got.end(), "node finished text"), 0)
      << "the derived class's own operation holds for it";
  EXPECT_EQ(std::count(got.begin(), got.end(), "audio finished"), 3);
}

// The journal shows that the component's own Destroy ran; the released flag and the missing
// component show that the engine's deletion was reached as well. Both are checked because either
// could happen without the other.
TEST_F(NodeLifecycle, DeleteComponentDestroysFirstAndAlwaysCallsTheEngine) {
  NodePtr node = MakeNode("deleting");
  auto audio = node->CreateComponent(CT_AUDIO);
  Take();
  DeleteComponent(node, CT_AUDIO);
  EXPECT_EQ(Take(), (std::vector<std::string>{"audio Destroy"}));
  EXPECT_TRUE(audio->isReleased());
  EXPECT_FALSE(node->HaveComponent(CT_AUDIO));

  DeleteComponent(node, CT_AUDIO);  // a type the node lacks: nothing destroyed, no fault
  EXPECT_TRUE(calls.empty());

  components::InstallComponentWrappers(
      runtime::Current());  // the script component's Destroy destroys its instances
  AddProbe(node, "probe");
  DeleteComponent(node, CT_SCRIPT);
  // The probe was never woken, and the exact list shows that it still gets its Destroy and is not
  // woken on the way.
  EXPECT_EQ(Take(), (std::vector<std::string>{"probe Destroy"}))
      << "a script component destroys its instances";
  EXPECT_FALSE(node->HaveComponent(CT_SCRIPT));
}

// The chain is top, a, nested, leaf. Before the call, nested is the top of an old prefab, leaf is
// only a part of it, and the node between top and nested has no marks. The call therefore has to
// overwrite old host paths and also fill in an empty one.
TEST_F(NodeLifecycle, PrefabMarksLeaveOnePrefabTopAndEveryNodeInTheHostPrefab) {
  NodePtr top = MakeNode("top");
  NodePtr a = MakeNode("a", top);
  NodePtr nested = MakeNode("nested", a);
  nested->SetPrefabPath("old.prefab");
  nested->SetHostPrefabPath("old.prefab");
  NodePtr leaf = MakeNode("leaf", nested);
  leaf->SetHostPrefabPath("old.prefab");

  // Afterwards one node of the four has a prefab path and all four have the host path. For leaf,
  // the empty prefab path shows that the call does not add one to a part.
  SetPrefabPathInEdSc(top, "new.prefab");
  EXPECT_EQ(top->GetPrefabPath(), "new.prefab");
  for (const NodePtr& n : {top, a, nested, leaf}) {
    SCOPED_TRACE(n->GetName());
    EXPECT_EQ(n->GetHostPrefabPath(), "new.prefab");
    if (n != top) {
      EXPECT_EQ(n->GetPrefabPath(), "") << "a nested instance becomes a plain part";
    }
  }
}

TEST_F(NodeLifecycle, CloneAppendsTheSuffixAndPutsTheCopyLastAmongItsSiblings) {
  NodePtr parent = MakeNode("parent");
  NodePtr original = MakeNode("Box", parent);
  // This sibling is made after the original so that "last" and "right behind the original" are
  // different places; without it the order checks could not tell them apart.
  MakeNode("After", parent);
  original->CreateComponent(CT_AUDIO);
  original->CreateComponent(CT_LIGHT);
  original->GetComponentAs<LightComponent>(CT_LIGHT)->SetIntensity(3.0f);
  MakeNode("Left", original);
  MakeNode("Right", original);

  // The returned table counts from 1 and has the copied root at its end: Box with two children
  // gives three entries, and the copy of Box is the third.
  value::TablePtr copies = Clone(original);
  ASSERT_EQ(copies->length(), 3);
  auto copy = copies->at(3).asHandleOf<Node>();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->GetName(), "Box_Clone");
  EXPECT_EQ(original->GetName(), "Box");
  EXPECT_EQ(copy->GetParent(), parent);
  EXPECT_EQ(parent->GetChildrens().back(), copy) << "the copy comes last among its siblings";
  EXPECT_NE(copy->GetStaticID(), original->GetStaticID()) << "copies get fresh ids";
  ASSERT_EQ(copy->GetChildrens().size(), 2u);
  std::vector<std::string> names;
  for (const auto& c : copy->GetChildrens()) names.push_back(c->GetName());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Left", "Right"})) << "the copies' children keep their names";
  auto light = copy->GetComponentAs<LightComponent>(CT_LIGHT);
  ASSERT_TRUE(light);
  EXPECT_FLOAT_EQ(light->GetIntensity(), 3.0f);
  // The list is searched rather than compared as a whole, because making the components and the
  // copy may write other steps too.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "audio finished"), calls.end())
      << "copies get the end-of-load pass";

  // Cloning the copy adds the suffix to the name it already has, so "Box_Clone" gives
  // "Box_Clone_Clone". The source's name is checked again to show that the suffix goes to the new
  // node alone.
  value::TablePtr again = Clone(copy);
  ASSERT_EQ(again->length(), 3);
  auto second = again->at(3).asHandleOf<Node>();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->GetName(), "Box_Clone_Clone");
  EXPECT_EQ(copy->GetName(), "Box_Clone");
  EXPECT_EQ(second->GetParent(), parent);
  EXPECT_EQ(parent->GetChildrens().back(), second) << "the second copy comes last among its siblings";
  std::vector<std::string> order;
  for (const auto& c : parent->GetChildrens()) order.push_back(c->GetName());
  EXPECT_EQ(order, (std::vector<std::string>{"Box", "After", "Box_Clone", "Box_Clone_Clone"}));
  for (std::int64_t i = 1; i <= 2; ++i) {
    auto child = again->at(i).asHandleOf<Node>();
    ASSERT_TRUE(child);
    EXPECT_EQ(child->GetParent(), second) << "children come before their parent in the list";
  }
}

TEST_F(NodeLifecycle, ACloneLeavesReferencesOutOfItsSubtreeUnset) {
  static const char clsKey = 0;
  const value::ClassPtr& cls = runtime::Current().Local<value::ClassPtr>(&clsKey, [] {
    value::ClassPtr c = core::DefineBehavior<LifecycleProbe>(glimmora::testing::Classes(), "PointingOut");
    const auto& t = core::types::ScriptTypes();
    const Value nodeType(runtime::Current().Get<value::ClassTable>().GetRttiShared("Node"));
    // Both members have the same type, so the one difference between them is whether the node they
    // point to lies under the cloned node.
    core::MemberRegister(c, "inside", Value(core::Construct(t.ReferenceType, {nodeType})));
    core::MemberRegister(c, "outside", Value(core::Construct(t.ReferenceType, {nodeType})));
    return c;
  });
  NodePtr outsider = MakeNode("Outsider");
  NodePtr original = MakeNode("Holder");
  NodePtr inner = MakeNode("Inner", original);
  auto holder = core::Construct(cls);
  core::SetScriptValue(Value(holder), "inside", Value(inner));
  core::SetScriptValue(Value(holder), "outside", Value(outsider));
  std::static_pointer_cast<ScriptComponent>(original->CreateComponent(CT_SCRIPT))
      ->AddInstance("holder", Value(holder));

  // The capture has to exist before Clone runs, or the error reported during the copying would be
  // missed.
  corelib::LogCapture log;
  value::TablePtr copies = Clone(original);
  // The two entries are the copies of Inner and Holder. The outside node is not among them, so a
  // reference does not pull its target into the copy.
  ASSERT_EQ(copies->length(), 2);
  auto copy = copies->at(2).asHandleOf<Node>();
  ASSERT_TRUE(copy && copy->GetChildrens().size() == 1u);
  auto component = copy->GetComponentAs<ScriptComponent>(CT_SCRIPT);
  ASSERT_TRUE(component);
  value::TablePtr copiedHolder = component->Instances()->rawget("holder").asTable();
  ASSERT_TRUE(copiedHolder);
  // The inside reference must lead to the copied child. One that still pointed at Inner would tie
  // the copy to the original's subtree.
  EXPECT_EQ(core::GetScriptValue(Value(copiedHolder), "inside"), Value(copy->GetChildrens().front()));
  EXPECT_TRUE(core::GetScriptValue(Value(copiedHolder), "outside").isAbsent())
      << "an outside reference stays unset";
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "unkown reference object id: ")) << "and is reported";
  EXPECT_EQ(core::GetScriptValue(Value(holder), "outside"), Value(outsider))
      << "the original keeps its reference";
}

// Children are stored under their names: a second copy of one node must not take the first copy's
// name, or a later save of their parent keeps only one of them.
TEST_F(NodeLifecycle, CopiesOfOneNodeKeepSiblingNamesUniqueAndSurviveASave) {
  NodePtr parent = MakeNode("Shelf");
  NodePtr original = MakeNode("Box", parent);
  // The same node is cloned three times, and each time the suffix is added until the name is free
  // among the siblings: "Box_Clone", then "Box_Clone_Clone", then "Box_Clone_Clone_Clone".
  Clone(original);
  Clone(original);
  Clone(original);
  std::vector<std::string> names;
  for (const auto& c : parent->GetChildrens()) names.push_back(c->GetName());
  EXPECT_EQ(names,
            (std::vector<std::string>{"Box", "Box_Clone", "Box_Clone_Clone", "Box_Clone_Clone_Clone"}));

  value::TablePtr copies = Clone(parent);
  ASSERT_GE(copies->length(), 1);
  // The copied parent is the last entry however many children come before it, so the length serves
  // as its index.
  auto copy = copies->at(copies->length()).asHandleOf<Node>();
  ASSERT_TRUE(copy);
  std::vector<std::string> copied;
  for (const auto& c : copy->GetChildrens()) copied.push_back(c->GetName());
  // names needs no sort of its own: each name in it is the beginning of the next, so it already
  // stands in ascending order.
  std::sort(copied.begin(), copied.end());
  EXPECT_EQ(copied, names) << "every child comes through the save";
}

TEST_F(NodeLifecycle, ACloneOfACameraKeepsItsEffectsQueuesAndParameters) {
  NodePtr node = MakeNode("Eye");
  auto camera = std::static_pointer_cast<CameraComponent>(node->CreateComponent(CT_CAMERA));
  // The queues are given in falling order, so reading back {1, 3} shows an order by queue and not
  // by creation. Path and parameter both follow from the queue, 3 giving e3.lua and 1.5, 1 giving
  // e1.lua and 0.5, so settings swapped between the two effects would be noticed.
  for (std::int64_t queue : {3, 1}) {
    PostEffectPtr effect = camera->CreatePostEffect();
    effect->PushMetadata(
        std::make_shared<PathMetadata>("comm:posteffects/e" + std::to_string(queue) + ".lua"));
    ASSERT_TRUE(effect->CreateResource());
    effect->SetQueue(queue);
    effect->SetParameter("amount", value::Num(queue * 0.5));
  }
  value::TablePtr copies = Clone(node);
  ASSERT_EQ(copies->length(), 1);
  auto copy = copies->at(1).asHandleOf<Node>();
  ASSERT_TRUE(copy);
  auto back = copy->GetComponentAs<CameraComponent>(CT_CAMERA);
  ASSERT_TRUE(back);
  // Without this check, a copy that merely shared the original camera component would pass
  // everything below.
  ASSERT_NE(back, camera);
  ASSERT_EQ(back->PostEffects().size(), 2u);
  std::vector<std::int64_t> queues;
  for (const PostEffectPtr& e : back->QueuedPostEffects()) {
    SCOPED_TRACE(e->Queue());
    queues.push_back(e->Queue());
    // Each copied effect has to name the new camera as its owner, not the camera it was copied
    // from.
    EXPECT_EQ(e->GetCamera(), back);
    EXPECT_TRUE(e->isReady());
    EXPECT_EQ(e->GetScriptPath(), "comm:posteffects/e" + std::to_string(e->Queue()) + ".lua");
    EXPECT_EQ(e->Parameters()->rawget("amount"), value::Num(e->Queue() * 0.5));
  }
  EXPECT_EQ(queues, (std::vector<std::int64_t>{1, 3}));
  EXPECT_EQ(camera->PostEffects().size(), 2u) << "the original keeps its effects";
}

TEST_F(NodeLifecycle, CloneOfANodeWithoutSceneCreatesNothing) {
  // The node is built directly because one made through a scene would belong to that scene, and
  // this case needs a null one.
  auto lonely = std::make_shared<Node>(CT_NODE, nullptr);
  lonely->SetName("lonely");
  corelib::LogCapture log;
  // The result is an empty table, not a null pointer, so its length can be read at once. The name
  // is checked as well, since a failed clone must not leave a suffix on its source.
  value::TablePtr copies = Clone(lonely);
  EXPECT_EQ(copies->length(), 0);
  EXPECT_EQ(lonely->GetName(), "lonely");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Error!!!!! Scene is nil"));
}

TEST_F(NodeLifecycle, ACloneHandsListsOfReferencesBackToTheirOwner) {
  static const char clsKey = 0;
  const value::ClassPtr& cls = runtime::Current().Local<value::ClassPtr>(&clsKey, [] {
    value::ClassPtr c = core::DefineBehavior<LifecycleProbe>(glimmora::testing::Classes(), "Pointing");
    const auto& t = core::types::ScriptTypes();
    const Value nodeType(runtime::Current().Get<value::ClassTable>().GetRttiShared("Node"));
    core::MemberRegister(c, "targets", Value(core::Construct(t.ReferenceArrayType, {nodeType})));
    core::MemberRegister(c, "single", Value(core::Construct(t.ReferenceType, {nodeType})));
    return c;
  });
  NodePtr original = MakeNode("Holder");
  NodePtr a = MakeNode("A", original);
  NodePtr b = MakeNode("B", original);
  auto holder = core::Construct(cls);
  auto targets = value::Table::Make();
  targets->push(Value(a));
  targets->push(Value(b));
  core::SetScriptValue(Value(holder), "targets", Value(targets));
  // B is referenced twice, from the list and on its own, and both references must end at the same
  // copied node.
  core::SetScriptValue(Value(holder), "single", Value(b));
  std::static_pointer_cast<ScriptComponent>(original->CreateComponent(CT_SCRIPT))
      ->AddInstance("holder", Value(holder));

  value::TablePtr copies = Clone(original);
  ASSERT_EQ(copies->length(), 3);
  auto copy = copies->at(3).asHandleOf<Node>();
  auto component = copy->GetComponentAs<ScriptComponent>(CT_SCRIPT);
  ASSERT_TRUE(component);
  value::TablePtr copiedHolder = component->Instances()->rawget("holder").asTable();
  ASSERT_TRUE(copiedHolder);
  EXPECT_NE(copiedHolder, holder);
  NodePtr copyA, copyB;
  // A child with any other name lands in copyB, which is enough because Holder has just these two
  // children.
  for (const auto& c : copy->GetChildrens()) (c->GetName() == "A" ? copyA : copyB) = c;
  EXPECT_EQ(core::GetScriptValue(Value(copiedHolder), "single"), Value(copyB));
  value::TablePtr list = core::GetScriptValue(Value(copiedHolder), "targets").asTable();
  ASSERT_TRUE(list) << "the list reached its owner";
  // The list keeps its order, so index 1 holds the copy of A, which was pushed first. Comparing
  // with the copied nodes also rules out entries that still point at the originals.
  EXPECT_EQ(list->at(1), Value(copyA));
  EXPECT_EQ(list->at(2), Value(copyB));
}

}  // namespace
}  // namespace glimmora::engine::test
