// The script actors GenericNode and JointNode: construction, forwarding, their bundle filler and
// their end-of-load passes, once per load.
#include <gtest/gtest.h>

#include <algorithm>

#include "bundle_loading/bundle_loader.h"
#include "core/bundle/bundle_system.h"
#include "core/nodes/native_node_access.h"
#include "core/object_model.h"
#include "core/rtti_manager.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "engine/nodes/script_actors.h"
#include "lifecycle_probe.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"

namespace glimmora::engine::test {
namespace {

using bundle_loading::BundleLoader;
using core::bundle::BundleSystem;
using core::bundle::DeserializeMode;
using value::Value;
using value::Values;

// Makes script actors in a scene created for each test and looks at them from both sides: the
// actor's table through Call, get and rawget, and the native node behind it through NativeOf.
// Component hooks and probe instances write what they do into one journal that SetUp points at
// calls, so the order and the number of hook runs can be compared as plain text. Tests that check
// the journal clear calls just before the step under test, which keeps entries from building the
// nodes out of the result.
class ScriptActors : public ::testing::Test {
 protected:
  // The engine module is set up before the scene is asked for. The journal is attached last, so
  // entries from creating the scene do not land in calls.
  void SetUp() override {
    tamrixengine(runtime::Current());
    RecordAudioSteps();
    scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("actors");
    Journal() = &calls;
  }
  // The journal is detached before the engine is reset. calls dies with this fixture, so nothing
  // written while nodes are torn down, or by a later test, may still point at it.
  void TearDown() override {
    Journal() = nullptr;
    runtime::Current().Get<Engine>().Reset();
  }
  // The table must be an ActorNode, since the static cast does not check it. The dynamic cast
  // gives null for an actor without a native node, so a test can assert on the result.
  static NodePtr NativeOf(const value::TablePtr& actor) {
    return std::dynamic_pointer_cast<Node>(std::static_pointer_cast<core::ActorNode>(actor)->GetNativeNode());
  }
  // Calls by name, as a script does, and keeps the first answer. An empty answer list becomes a
  // default Value, because front() needs at least one element.
  static Value Call(const value::TablePtr& actor, const char* name, Values args = {}) {
    Values answer = core::CallMethod(Value(actor), name, std::move(args));
    return answer.empty() ? Value() : answer.front();
  }
  // Matches whole entries: counting "audio finished" does not pick up "audio save finished".
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), entry));
  }

  ScenePtr scene;
  std::vector<std::string> calls;
};

// Makes both actors by type name through the registry, where the other tests call core::Construct
// on the class. The joint node is registered as its node's script and the generic node is not, a
// difference the save test further down builds on.
TEST_F(ScriptActors, AreMadeByTheirRegisteredNames) {
  Value generic = runtime::Current().Get<core::RttiManager>().Newinstance(Value("GenericNode"), Value(scene),
                                                                          Value(scene));
  Value joint =
      runtime::Current().Get<core::RttiManager>().Newinstance(Value("JointNode"), Value(scene), Value(scene));
  ASSERT_TRUE(generic.isTable());
  ASSERT_TRUE(joint.isTable());
  NodePtr gnode = NativeOf(generic.asTable());
  NodePtr jnode = NativeOf(joint.asTable());
  ASSERT_TRUE(gnode && jnode);
  EXPECT_EQ(gnode->GetHostScene(), scene);
  EXPECT_TRUE(gnode->HaveComponent(CT_TRANSFORM));
  EXPECT_EQ(generic.asTable()->rawget("_version"), value::Int(1));
  EXPECT_FALSE(core::GetNativeScript(*gnode)) << "a generic node is not its node's script";

  EXPECT_EQ(core::GetNativeScript(*jnode), joint.asTable());
  EXPECT_FALSE(jnode->HaveComponent(CT_TRANSFORM));
  EXPECT_TRUE(jnode->HaveComponent(CT_TRANSFORM_MARTIX));
  // rawget reads the actor's own table only, so the component has to be stored there and be the
  // same one the node holds.
  EXPECT_EQ(joint.asTable()->rawget("skeletonJoint"), Value(jnode->GetComponent(CT_TRANSFORM_MARTIX)));
  EXPECT_EQ(Call(joint.asTable(), "GetStaticID"), Value(jnode->GetStaticID()))
      << "the node's id is the actor's";
}

TEST_F(ScriptActors, AGenericNodeWithoutSceneOwnsAStandaloneNodeAtTheOrigin) {
  value::TablePtr actor = core::Construct(GenericNode::Class(glimmora::testing::Classes()));
  NodePtr node = NativeOf(actor);
  ASSERT_TRUE(node);
  EXPECT_FALSE(node->GetHostScene());
  auto transform = node->GetComponentAs<TransformComponent>(CT_TRANSFORM);
  ASSERT_TRUE(transform);
  EXPECT_EQ(transform->GetLocalPosition(), maths::vector3(0.0f));
  EXPECT_EQ(actor->rawget("_version"), value::Int(1));

  const Value made = Call(actor, "CreateComponent", {value::Int(CT_AUDIO)});
  EXPECT_EQ(made, Value(node->GetComponent(CT_AUDIO)));
  EXPECT_FALSE(Call(actor, "GetComponent", {value::Int(CT_AUDIO)}).isAbsent());
  Call(actor, "SetLayer", {value::Int(8)});
  EXPECT_EQ(node->Layer(), 8u);
  // Takes the native node away from the actor. The audio component still exists on the local node
  // pointer, yet the actor now answers absent for it, as it has nothing left to forward to.
  Call(actor, "SetNativeNode", {Value()});
  EXPECT_TRUE(Call(actor, "CreateComponent", {value::Int(CT_CAMERA)}).isAbsent());
  EXPECT_TRUE(Call(actor, "GetComponent", {value::Int(CT_AUDIO)}).isAbsent());
}

TEST_F(ScriptActors, OnlyGenericNodesTurnLayerAndUpdate) {
  value::TablePtr generic = core::Construct(GenericNode::Class(glimmora::testing::Classes()), {Value(scene)});
  value::TablePtr joint = core::Construct(JointNode::Class(glimmora::testing::Classes()), {Value(scene)});
  // Four parts of size 0.5 give a squared length of 4 x 0.25 = 1, and 0.5 is exact in a float, so
  // the rotation can be compared with EXPECT_EQ.
  const maths::Quaternion turn(0.5f, -0.5f, 0.5f, 0.5f);
  Call(generic, "SetLocalRotation", {Value(turn)});
  auto transform = NativeOf(generic)->GetComponentAs<TransformComponent>(CT_TRANSFORM);
  ASSERT_TRUE(transform);
  EXPECT_EQ(transform->GetLocalRotation(), turn);
  for (const char* name : {"SetLocalRotation", "SetLayer", "Update"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(generic->get(name).isFunction());
    EXPECT_FALSE(joint->get(name).isFunction()) << "a joint node does not offer it";
  }
  EXPECT_TRUE(joint->get("OnSerializeStarted").isFunction());
  EXPECT_FALSE(generic->get("OnSerializeStarted").isFunction());
}

// Runs the registered filler directly on hand-made attributes, so no bundle has to be written and
// read back.
TEST_F(ScriptActors, TheFillerAttachesChildActorsAndListsTheActorLast) {
  value::TablePtr parent = core::Construct(GenericNode::Class(glimmora::testing::Classes()), {Value(scene)});
  value::TablePtr first = core::Construct(JointNode::Class(glimmora::testing::Classes()), {Value(scene)});
  value::TablePtr second = core::Construct(JointNode::Class(glimmora::testing::Classes()), {Value(scene)});
  NodePtr plain = scene->CreateNode(CT_NODE);
  auto children = value::Table::Make();
  children->rawset("first", Value(first));
  children->rawset("second", Value(second));
  children->rawset("plain", Value(plain));
  auto attributes = value::Table::Make();
  attributes->rawset("SubChildNodes", Value(children));
  attributes->rawset("_version", value::Int(5));
  auto nodes = value::Table::Make();
  // One entry is there beforehand, to tell appending from overwriting. Tables count from 1, so the
  // actor must land at index 2.
  nodes->push(Value(plain));

  const auto* filler = runtime::Current().Get<BundleSystem>().FindMemberFiller("GenericNode");
  ASSERT_NE(filler, nullptr);
  (*filler)(Value(parent), Value(attributes), Value(nodes));
  NodePtr node = NativeOf(parent);
  EXPECT_EQ(NativeOf(first)->GetParent(), node);
  EXPECT_EQ(NativeOf(second)->GetParent(), node);
  EXPECT_NE(plain->GetParent(), node) << "native entries are left alone";
  EXPECT_EQ(parent->rawget("_version"), value::Int(1)) << "the stored version is not read back";
  ASSERT_EQ(nodes->length(), 2);
  EXPECT_EQ(nodes->at(2), Value(parent));
}

// The whole journal is compared, so an extra "audio Awake" would fail here. That is the contrast
// to a generic node, whose end-of-load pass also wakes.
TEST_F(ScriptActors, JointNodesFinishTheirComponentsWithoutWakingThem) {
  value::TablePtr joint = core::Construct(JointNode::Class(glimmora::testing::Classes()), {Value(scene)});
  NativeOf(joint)->CreateComponent(CT_AUDIO);
  calls.clear();
  Call(joint, "OnDeserializeFinished");
  EXPECT_EQ(calls, (std::vector<std::string>{"audio finished"}));
  calls.clear();
  Call(joint, "OnSerializeStarted");
  EXPECT_EQ(calls, (std::vector<std::string>{"audio save started"}));
}

TEST_F(ScriptActors, GenericNodesAreModuleMembersAndUpdateTheirComponentsAndInstances) {
  EXPECT_EQ(tamrixengine(runtime::Current()).member("GenericNode"),
            Value(GenericNode::Class(glimmora::testing::Classes())));
  value::TablePtr actor = core::Construct(GenericNode::Class(glimmora::testing::Classes()), {Value(scene)});
  NodePtr node = NativeOf(actor);
  node->CreateComponent(CT_AUDIO);
  // Awake but not started is the state in which a single Update has to run Start and then Update.
  AddProbe(node, "probe")->Awake();
  calls.clear();
  Call(actor, "Update", {value::Num(0.5)});
  EXPECT_EQ(calls, (std::vector<std::string>{"audio Update", "probe Start", "probe Update"}))
      << "an awake instance not started yet starts first";
  calls.clear();
  Call(actor, "OnSerializeFinished");
  EXPECT_EQ(calls, (std::vector<std::string>{"audio save finished"}));
  calls.clear();
  // The probe was woken above already and is woken again: this pass does not skip instances that
  // are awake.
  Call(actor, "OnDeserializeFinished");
  EXPECT_EQ(calls, (std::vector<std::string>{"audio finished", "audio Awake", "probe Awake"}))
      << "a generic node finishes and wakes its components and their instances";
}

TEST_F(ScriptActors, TheWritersEndOfSavePassReachesJointNodesOnly) {
  value::TablePtr generic = core::Construct(GenericNode::Class(glimmora::testing::Classes()), {Value(scene)});
  value::TablePtr joint = core::Construct(JointNode::Class(glimmora::testing::Classes()), {Value(scene)});
  NativeOf(generic)->SetName("generic");
  NativeOf(generic)->CreateComponent(CT_AUDIO);
  NativeOf(joint)->SetName("joint");
  NativeOf(joint)->CreateComponent(CT_AUDIO);
  calls.clear();
  // Writes the native scene, not the actors. The end-of-save hook can reach an actor only through
  // its node, and the generic node's actor is not its node's script, which leaves one entry out of
  // a possible two.
  runtime::Current().Get<BundleSystem>().Serialize(Value(scene));
  EXPECT_EQ(Count("audio save started"), 2) << "the start-of-save pass goes over native nodes";
  EXPECT_EQ(Count("audio save finished"), 1) << "only the joint node owns its node";
}

// An actor over a version-2 native node is listed twice by the reader (its node, then itself); its
// components are finished once all the same.
TEST_F(ScriptActors, ALoadedActorFinishesItsComponentsOnce) {
  for (const char* type : {"GenericNode", "JointNode"}) {
    SCOPED_TRACE(type);
    value::TablePtr actor =
        core::Construct(type == std::string("GenericNode") ? GenericNode::Class(glimmora::testing::Classes())
                                                           : JointNode::Class(glimmora::testing::Classes()),
                        {Value(scene)});
    NodePtr node = NativeOf(actor);
    node->SetName("stored");
    node->CreateComponent(CT_AUDIO)->SetStaticID("audio-id");
    AddProbe(node, "probe");
    // Stores a version that differs from the 1 set at construction, so a loaded generic actor
    // showing 1 proves the stored value was not taken over.
    actor->rawset("_version", value::Int(5));

    value::TablePtr memory = runtime::Current().Get<BundleSystem>().SerializeToMemoryTable(Value(actor));
    // Saving runs hooks as well, so the journal is cleared between writing and reading.
    calls.clear();
    auto result = runtime::Current().Get<BundleLoader>().DeserializeFromMemoryTable(
        memory, DeserializeMode::Prefab, Value(scene));
    ASSERT_TRUE(result.ok());
    ASSERT_GE(result.nodes->length(), 2);
    // at counts from 1, so at(length()) is the last entry.
    value::TablePtr loaded = result.nodes->at(result.nodes->length()).asTable();
    ASSERT_TRUE(loaded) << "the actor comes last";
    EXPECT_EQ(core::GetTypeNameText(Value(loaded)), type);
    NodePtr copy = NativeOf(loaded);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), "stored");
    EXPECT_TRUE(copy->HaveComponent(CT_AUDIO));
    if (std::string(type) == "GenericNode") {
      EXPECT_EQ(loaded->rawget("_version"), value::Int(1));
    }
    EXPECT_EQ(Count("audio finished"), 1) << "the load-finished hook runs once";
    // The copied probe has no name of its own: its entries read " Awake".
    EXPECT_EQ(Count(" Awake"), 1) << "the copied instance is woken once, by the node's own pass";
    // Cleared again so that the direct call is counted from zero. The once-only rule holds within
    // a load and must not silence a later call.
    calls.clear();
    core::CallMethod(Value(loaded), "OnDeserializeFinished");
    EXPECT_EQ(Count("audio finished"), 1) << "called again outside a load, the actor's pass runs";
  }
}

}  // namespace
}  // namespace glimmora::engine::test
