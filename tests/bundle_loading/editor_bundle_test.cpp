// The editor's buffer operations: a scene bundle read back from memory into a scene, gift scenes
// written through a path handler, function libraries read from a file, and buffers that are no bundle.
#include "bundle_loading/editor_bundle.h"

#include <gtest/gtest.h>

#include <memory>

#include "bundle_loading/loading_names.h"
#include "core/bundle/decode_budget.h"
#include "core/global_flags.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "loading_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "test_classes.h"
#include "value/text_form.h"

namespace glimmora::bundle_loading::test {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;

// Fixture for tests that need the editor operations present. StoredScene and Bytes make the input,
// and the tests decode it through editor(); the resolved objects are compared by identity with the
// nodes of the scene that was read into.
class EditorBuffers : public Loading {
 protected:
  void SetUp() override {
    Loading::SetUp();
    // The flag has to be set before the EditorBundle is constructed, because the operations take
    // their state from the flag at that moment. Setting it afterwards would leave the tests with
    // the object made earlier.
    SetFlag(kEditorFlag, Bool(true));
    // The operations are made as the runtime installs: made again under the flag set now.
    runtime::Current().Provide(std::make_shared<EditorBundle>(runtime::Current()));
  }
  // Looks the object up on each call instead of keeping a reference, so it follows whatever
  // EditorBundle was provided last.
  EditorBundle& editor() { return runtime::Current().Get<EditorBundle>(); }

  // A scene whose root is named "World" on layer 4 with a light, a child "A" holding "B", and a
  // behaviour on A that refers to B.
  tamrixcore::ScenePtr StoredScene() {
    tamrixcore::ScenePtr scene = NewScene("stored");
    tamrixcore::NodePtr root = scene->GetRootNode();
    root->SetName("World");
    root->SetLayer(4);
    root->CreateComponent(tamrixcore::CT_LIGHT);
    root->GetComponentAs<tamrixcore::LightComponent>(tamrixcore::CT_LIGHT)->SetIntensity(2.5f);
    tamrixcore::NodePtr a = scene->CreateNode(tamrixcore::CT_NODE);
    a->SetName("A");
    tamrixcore::NodePtr b = scene->CreateNode(tamrixcore::CT_NODE);
    b->SetName("B");
    // The scene creates both nodes, and this call then puts B below A. The hierarchy to be found
    // after reading is therefore root, A, B.
    a->AttachNode(b);
    auto script =
        std::static_pointer_cast<tamrixcore::ScriptComponent>(a->CreateComponent(tamrixcore::CT_SCRIPT));
    TablePtr behaviour = Construct(BehaviourClass());
    // Puts a reference from one node's behaviour to another node into the bundle. After reading it
    // has to point at the newly read B, not at this one.
    SetScriptValue(Value(behaviour), "target", Value(b));
    script->AddInstance("scrs:behaviours/mover", Value(behaviour));
    return scene;
  }
  // Serializes a value to bytes. A result that is not a string becomes an empty buffer, so a
  // failed write shows up in the expectations of the test and not as a null dereference here. The
  // mode goes with the root: scenes are written with Scene, single nodes with Prefab.
  std::string Bytes(const Value& root, SerializeMode mode = SerializeMode::Scene) {
    const Value buffer = system.Serialize(root, mode);
    return buffer.isString() ? *buffer.asString() : std::string();
  }
};

// The decodes of one operation share one budget: a scene whose nodes fit one by one but not together
// is refused as a whole, and nothing of it stays in the scene.
TEST_F(EditorBuffers, AnOperationPastItsDecodeBudgetLeavesNothing) {
  tamrixcore::ScenePtr stored = NewScene("stored");
  // The nodes are small one by one; it is their sum that has to pass the budget of 24 * 1024 =
  // 24576 bytes set below, the same number the log message reports.
  for (int i = 0; i < 40; ++i) {
    tamrixcore::NodePtr node = stored->CreateNode(tamrixcore::CT_NODE);
    node->SetName("N" + std::to_string(i));
    node->CreateComponent(tamrixcore::CT_LIGHT);
  }
  const std::string buffer = Bytes(Value(stored));
  tamrixcore::ScenePtr target = NewScene("target");
  // The child count is taken before the load, so the checks compare against the scene as it was
  // and do not assume that a new root has no children.
  const std::size_t nodes = target->GetRootNode()->GetChildrens().size();
  runtime::Current().Get<DecodeLimits>().SetBudget(24 * 1024);
  LogCapture log;
  EXPECT_EQ(editor().DeSerialize(buffer, Value(target), DeserializeMode::Prefab), nullptr);
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "Bundle decoder: the decoded form passes the budget of 24576 bytes"));
  EXPECT_EQ(target->GetRootNode()->GetChildrens().size(), nodes);
  // Lifting the limit and reading the same buffer into the same target shows that the budget alone
  // caused the refusal, and that the refused attempt left the target fit for another load. Exactly
  // 40 children are added, so no node of the first attempt is counted twice.
  runtime::Current().Get<DecodeLimits>().SetBudget(std::nullopt);
  ASSERT_TRUE(editor().DeSerialize(buffer, Value(target), DeserializeMode::Prefab));
  EXPECT_EQ(target->GetRootNode()->GetChildrens().size(), nodes + 40);
}

TEST_F(EditorBuffers, AStoredSceneReadsBackIntoAnExistingSceneInTwoSteps) {
  const std::string buffer = Bytes(Value(StoredScene()));
  tamrixcore::ScenePtr target = NewScene("target");
  // Layer 9 differs from the stored layer 4, so the check further down can tell a kept layer from
  // an applied one.
  target->GetRootNode()->SetLayer(9);
  // Counted once the target exists: a further scene created by either of the two steps would
  // change the number.
  const std::size_t scenes = SceneCount();

  // The first step returns the scene that the second step must be given. Passing the target makes
  // it the scene to fill, so the result is the target itself.
  const Value scene = editor().DeserializeSceneFromMemory(buffer, {}, Value(target));
  ASSERT_EQ(scene, Value(target)) << "the existing scene is adopted";
  EXPECT_EQ(target->GetName(), "stored") << "the scene's own members are read";
  // The capture starts before the nodes are read, so it covers the resolving of references during
  // the second step.
  LogCapture log;
  TablePtr nodes = editor().DeSerialize(buffer, scene, DeserializeMode::Scene);
  ASSERT_TRUE(nodes);
  EXPECT_EQ(SceneCount(), scenes);
  EXPECT_FALSE(log.Contains(LogLevel::Error, "unkown reference object id"));

  tamrixcore::NodePtr root = target->GetRootNode();
  EXPECT_EQ(root->GetName(), "World");
  EXPECT_EQ(root->Layer(), 9u) << "the stored layer is not applied to the scene's root";
  auto light = root->GetComponentAs<tamrixcore::LightComponent>(tamrixcore::CT_LIGHT);
  ASSERT_TRUE(light);
  EXPECT_FLOAT_EQ(light->GetIntensity(), 2.5f);
  tamrixcore::NodePtr a = Child(root, "A");
  ASSERT_TRUE(a);
  tamrixcore::NodePtr b = Child(a, "B");
  ASSERT_TRUE(b);
  auto script = a->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
  ASSERT_TRUE(script);
  TablePtr behaviour = script->Instances()->rawget("scrs:behaviours/mover").asTable();
  ASSERT_TRUE(behaviour);
  // b was looked up in the target, so equality holds only if the reference was mapped to the new
  // node.
  EXPECT_EQ(behaviour->get("target"), Value(b)) << "references between the nodes are resolved";
  // The returned list holds the nodes that were created, with a child ahead of its parent: B is at
  // 1 and A at 2. The root is missing from it because the existing root was filled in place.
  ASSERT_EQ(nodes->length(), 2);
  EXPECT_EQ(nodes->at(1), Value(b));
  EXPECT_EQ(nodes->at(2), Value(a));
}

TEST_F(EditorBuffers, TheFourthArgumentNeverKeepsTheStoredRootNodeOffTheScenesRoot) {
  const std::string buffer = Bytes(Value(StoredScene()));
  // An absent value, false and true must all give the same result. Each pass takes a new target,
  // so a root named by an earlier pass cannot satisfy the checks.
  for (const Value& skip : {Value(), Bool(false), Bool(true)}) {
    SCOPED_TRACE(ToText(skip));
    tamrixcore::ScenePtr target = NewScene("target");
    TablePtr nodes = editor().DeSerialize(buffer, Value(target), DeserializeMode::Prefab, skip);
    ASSERT_TRUE(nodes);
    EXPECT_EQ(target->GetRootNode()->GetName(), "World");
    EXPECT_TRUE(Child(Child(target->GetRootNode(), "A"), "B"));
    EXPECT_FALSE(Child(target->GetRootNode(), "World")) << "the root is not read as a child";
  }
}

TEST_F(EditorBuffers, AGiftSceneWithAHandlerThatChangesNothingIsTheSerializedBundle) {
  tamrixcore::ScenePtr scene = StoredScene();
  // The comparison below is byte for byte, so both buffers are written from this one scene object.
  const std::string plain = Bytes(Value(scene));
  int calls = 0;
  const Value gift = editor().SerializeGiftScene(Value(scene), [&](const Value&, const Value& v) {
    ++calls;
    return v;
  });
  ASSERT_TRUE(gift.isString());
  EXPECT_EQ(*gift.asString(), plain);
  // Without this check the test would also pass if the handler were never called.
  EXPECT_GT(calls, 0);
}

TEST_F(EditorBuffers, AGiftSceneHandlerRewritesKeysAndValues) {
  tamrixcore::ScenePtr scene = StoredScene();
  // A mode chosen beforehand has to survive the call. Prefab is used because it differs from the
  // Scene mode a scene is usually written with here.
  system.CurrentSerializeMode = SerializeMode::Prefab;
  const Value gift = editor().SerializeGiftScene(Value(scene), [](const Value& kind, const Value& v) {
    // What the handler returns is what gets written, so anything that is not to change must be
    // returned as it came. Testing the kind as well as the text limits the replacement to strings.
    if (kind == Value("string") && v == Value("World")) return Value("Gift");
    return v;
  });
  EXPECT_EQ(system.CurrentSerializeMode, SerializeMode::Prefab) << "the write mode is not set";
  tamrixcore::ScenePtr target = NewScene("target");
  ASSERT_TRUE(gift.isString());
  ASSERT_TRUE(editor().DeSerialize(*gift.asString(), Value(target)));
  EXPECT_EQ(target->GetRootNode()->GetName(), "Gift");
}

TEST_F(EditorBuffers, BuffersThatAreNoSceneBundleCreateNothing) {
  const std::string buffer = Bytes(Value(StoredScene()));
  tamrixcore::NodePtr lone = NewScene("other")->CreateNode(tamrixcore::CT_NODE);
  // This bundle is well formed, but its root is a node. It tests the check on the kind of root,
  // separately from the damaged buffers.
  const std::string nodeBundle = Bytes(Value(lone), SerializeMode::Prefab);
  tamrixcore::ScenePtr target = NewScene("target");
  const std::size_t scenes = SceneCount();
  const std::size_t children = target->GetRootNode()->GetChildrens().size();

  // One buffer is cut in half, one is empty and one was never a bundle. The capture is made inside
  // the loop, so a message logged for one buffer cannot satisfy the check for the next.
  for (const std::string& bytes : {buffer.substr(0, buffer.size() / 2), std::string(), std::string("junk")}) {
    SCOPED_TRACE(bytes.size());
    LogCapture log;
    EXPECT_TRUE(editor().DeserializeSceneFromMemory(bytes).isAbsent());
    EXPECT_FALSE(editor().DeSerialize(bytes, Value(target), DeserializeMode::Scene));
    EXPECT_TRUE(log.Contains("Flatbuffer deserializer: Invalid buffer"));
  }
  EXPECT_TRUE(editor().DeserializeSceneFromMemory(nodeBundle).isAbsent()) << "a node bundle holds no scene";
  EXPECT_EQ(SceneCount(), scenes);
  EXPECT_EQ(target->GetRootNode()->GetChildrens().size(), children);
}

TEST_F(EditorBuffers, WithoutTheEditorFlagTheOperationsAreNotThere) {
  // An absent value takes the flag away. The object from SetUp was made with the flag set, so it
  // has to be replaced as well.
  SetFlag(kEditorFlag, Value());
  runtime::Current().Provide(
      std::make_shared<EditorBundle>(runtime::Current()));  // made again without the flag
  // The buffer is a complete scene bundle, so the refusals below come from the missing flag and
  // not from the input.
  const std::string buffer = Bytes(Value(StoredScene()));
  tamrixcore::ScenePtr target = NewScene("target");
  LogCapture log;
  EXPECT_FALSE(runtime::Current().Get<EditorBundle>().Defined());
  EXPECT_FALSE(runtime::Current().Get<EditorBundle>().DeSerialize(buffer, Value(target)));
  EXPECT_TRUE(runtime::Current().Get<EditorBundle>().DeserializeSceneFromMemory(buffer).isAbsent());
  // The file really is written, so the absent result cannot be explained by a path that does not
  // exist.
  EXPECT_TRUE(runtime::Current()
                  .Get<EditorBundle>()
                  .DeSerializeLibFunction(WriteBytes(buffer, "lib.bundle"), {}, {})
                  .isAbsent());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "DeSerialize is an editor operation"));
  EXPECT_NE(target->GetRootNode()->GetName(), "World");
}

TEST_F(EditorBuffers, AFunctionLibraryIsReadFromItsFileHostedByTheScene) {
  tamrixcore::ScenePtr source = NewScene("source");
  tamrixcore::NodePtr node = source->CreateNode(tamrixcore::CT_NODE);
  node->SetName("Library");
  const std::string path = WriteBytes(Bytes(Value(node), SerializeMode::Prefab), "library.bundle");
  tamrixcore::ScenePtr target = NewScene("target");

  // The library file holds a single node, and the call returns that node itself, unlike
  // DeSerialize, which returns a list.
  const Value read = editor().DeSerializeLibFunction(path, Value(target), {});
  auto made = read.asHandleOf<tamrixcore::Node>();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetName(), "Library");
  LogCapture log;
  // A file that cannot be read gives an absent value and an error in the log, so a caller has to
  // test the result before using it.
  EXPECT_TRUE(editor().DeSerializeLibFunction(path + ".missing", Value(target), {}).isAbsent());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read the function library"));
}

}  // namespace
}  // namespace glimmora::bundle_loading::test
