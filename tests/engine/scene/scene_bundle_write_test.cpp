// Scene bundles written from the engine's own scenes: the tree view the engine installs, the tree
// members of scenes and nodes, and the layer-mask field writers of the engine layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bundle_loading/bundle_tree_access.h"
#include "core/bundle/attribute_map.h"
#include "core/bundle/buffer_check.h"
#include "core/bundle/bundle_system.h"
#include "core/bundle/serialization_tool.h"
#include "core/members/member_register.h"
#include "core/members/mpairs.h"
#include "core/types/descriptor.h"
#include "core/types/script_types.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/scene/layer_field_writers.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/native_members.h"

namespace glimmora::engine {
namespace {

using core::bundle::BundleSystem;
using core::bundle::SerializationTool;
using value::Int;
using value::TablePtr;
using value::Value;

// Writes scenes made through the engine's own scene manager and looks into the result, either by
// decoding a bundle or through a memory table. SetUp resets the engine, installs the tree view the
// bundle system walks, and adds the layer writers when "Layer" has none.
class SceneBundleWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::Current().Get<Engine>().Reset();
    bundle_loading::InstallBundleTreeAccess(runtime::Current().Get<BundleSystem>());
    if (!runtime::Current().Get<BundleSystem>().FindFieldWriter("Layer"))
      RegisterLayerFieldWriters(runtime::Current());
  }

  // The "Data" attribute map of a written bundle, after the verifier has passed it.
  static TablePtr Decode(const Value& buffer, Value* version) {
    // A result that is not a string is reported and gives null. In that case the version is left
    // as it was, so callers assert the returned map before they look at the version.
    EXPECT_TRUE(buffer.isString());
    if (!buffer.isString()) return nullptr;
    EXPECT_TRUE(core::bundle::VerifyBundle(*buffer.asString()));
    auto [decoder, v] = SerializationTool::GetDecoder(*buffer.asString());
    *version = v;
    return decoder ? SerializationTool::GetAttribute(*decoder) : nullptr;
  }

  // Null in gives null out, as does a value that is not a table. Lookups can therefore be nested,
  // and a missing level shows up as one failed assertion instead of a crash.
  static TablePtr Field(const TablePtr& map, const Value& key) {
    return map ? map->rawget(key).asTable() : nullptr;
  }

  // Bound when the fixture is constructed, before SetUp runs Engine::Reset, so the tests depend on
  // the engine keeping the same scene manager through a reset.
  SceneManager& scenes = runtime::Current().Get<Engine>().GetSceneManager();
};

TEST_F(SceneBundleWrite, ScenesHoldTheirRootNodeAndChildrenByNameWithMasksAsText) {
  ScenePtr scene = scenes.CreateScene("written");
  scene->GetRootNode()->SetName("root");
  NodePtr c = scene->CreateNode(CT_NODE);  // made first: stored places follow Names, not positions
  c->SetName("C");
  NodePtr a = scene->CreateNode(CT_NODE);
  a->SetName("A");
  a->SetLayer(8);
  // Uses a camera the node already has and creates one just when there is none, so the node does
  // not get a second.
  auto camera = a->GetComponentAs<CameraComponent>(CT_CAMERA);
  if (!camera) camera = std::dynamic_pointer_cast<CameraComponent>(a->CreateComponent(CT_CAMERA));
  ASSERT_TRUE(camera);
  camera->SetLayerMask(MC_MASK_EVERYTHING);
  NodePtr ui = scene->CreateNode(CT_NODE);
  ui->SetName("EditorGizmo");
  // Puts the node on an editor layer, which keeps it out of the stored children checked below.
  ui->SetLayer(MC_MASK_EDITOR_UI_LAYER);
  NodePtr grandchild = scene->CreateNode(CT_NODE);
  grandchild->SetName("A1");
  // Attaching moves the new node under A. It must then be found among A's children and no longer
  // among the root's.
  ASSERT_TRUE(a->AttachNode(grandchild));

  Value version;
  TablePtr data = Decode(runtime::Current().Get<BundleSystem>().Serialize(Value(scene)), &version);
  ASSERT_TRUE(data);
  EXPECT_EQ(version, Int(2));
  EXPECT_EQ(data->rawget("__typename"), Value("Scene"));
  EXPECT_EQ(data->rawget("__reference_uuid"), Value(scene->GetStaticID()));

  TablePtr root = Field(data, Value("RootNode"));
  ASSERT_TRUE(root);
  EXPECT_EQ(root->rawget("__typename"), Value("Node"));
  EXPECT_EQ(root->rawget("Name"), Value("root"));
  EXPECT_EQ(root->rawget("Layer"), Value("1"));
  EXPECT_EQ(root->rawget("Active"), value::Bool(true));
  // Node records carry their layout version, which decides the reader that rebuilds them.
  EXPECT_EQ(root->rawget("Version"), Int(2));
  EXPECT_EQ(data->rawget("Sequence"), Int(scene->GetSequence()));

  TablePtr children = Field(root, Value("ChildNodes"));
  ASSERT_TRUE(children);
  EXPECT_EQ(children->rawget("__typename"), Value("table"));
  std::vector<std::string> keys;
  // The stored table carries its own "__typename" entry next to the children, so that key is
  // skipped. What remains is compared in order: C before A, as they were created, with neither
  // EditorGizmo nor A1.
  for (const auto& [k, v] : *children)
    if (k != Value("__typename")) keys.push_back(*k.asString());
  EXPECT_EQ(keys, (std::vector<std::string>{"C", "A"})) << "the editor-layer node is left out";

  TablePtr storedA = Field(children, Value("A"));
  ASSERT_TRUE(storedA);
  // The stored reference is the node's own static ID, as it is for the scene above.
  EXPECT_EQ(storedA->rawget("__reference_uuid"), Value(a->GetStaticID()));
  EXPECT_EQ(storedA->rawget("Layer"), Value("8"));
  EXPECT_TRUE(Field(Field(storedA, Value("ChildNodes")), Value("A1")));
  TablePtr components = Field(storedA, Value("Components"));
  ASSERT_TRUE(components);
  TablePtr storedCamera = Field(components, Int(CT_CAMERA));  // keyed by component type number
  ASSERT_TRUE(storedCamera);
  EXPECT_EQ(storedCamera->rawget("__typename"), Value(camera->GetTypeName()));
  // The mask for everything has all 64 bits set, so its unsigned decimal text is 2^64 - 1.
  EXPECT_EQ(storedCamera->rawget("LayerMask"), Value("18446744073709551615"));
}

TEST_F(SceneBundleWrite, MemoryTablesOfNodesAndWhatIsNotWritten) {
  ScenePtr scene = scenes.CreateScene("memory");
  NodePtr n = scene->CreateNode(CT_NODE);
  n->SetName("n");
  NodePtr hidden = scene->CreateNode(CT_NODE);
  hidden->SetName("cloth");
  // Combines an editor bit with ordinary layer 1. One editor bit is enough to leave the node out,
  // even though it is on a normal layer too.
  hidden->SetLayer(MC_MASK_EDITOR_CLOTHDEBUG_LAYER | 1);
  ASSERT_TRUE(n->AttachNode(hidden));

  TablePtr list = runtime::Current().Get<BundleSystem>().SerializeToMemoryTable(Value(n));
  ASSERT_TRUE(list);
  // The first entry describes the node passed in. Its type is found twice, as "typename" beside
  // the attributes and as "__typename" within them.
  TablePtr top = list->at(1).asTable();
  ASSERT_TRUE(top);
  EXPECT_EQ(top->rawget("version"), Int(2));
  EXPECT_EQ(top->rawget("typename"), Value("Node"));
  TablePtr attributes = Field(top, Value("attributes"));
  ASSERT_TRUE(attributes);
  EXPECT_EQ(attributes->rawget("__typename"), Value("Node"));
  EXPECT_EQ(attributes->rawget("Name"), Value("n"));
  TablePtr children = Field(attributes, Value("ChildNodes"));
  ASSERT_TRUE(children);
  EXPECT_TRUE(children->rawget("cloth").isAbsent()) << "a node on any editor layer is left out";

  // A released node writes nothing at all.
  scene->DeleteNode(n);
  // The test still holds a pointer to the node after DeleteNode, so the writer has to notice the
  // release itself. It answers with an empty list, not with null, hence the direct dereference.
  EXPECT_TRUE(runtime::Current().Get<BundleSystem>()._SerializeTraverse(Value(n))->empty());
}

TEST_F(SceneBundleWrite, EngineNodesIterateTheirOwnMembersBeforeThoseOfTheirBases) {
  ScenePtr scene = scenes.CreateScene("members");
  NodePtr text = scene->CreateNode(CT_TEXT_NODE);
  ASSERT_TRUE(text);
  std::vector<std::string> names;
  // The order is part of the check: the text node's four members come first, from Text to
  // FontPath, then those it shares with other nodes, from Name to Version.
  for (const auto& m : core::mpairs(Value(text))) names.push_back(*m.name.asString());
  EXPECT_EQ(names, (std::vector<std::string>{"Text", "FontSize", "Size", "FontPath", "Name", "Active",
                                             "Layer", "PrefabPath", "Components", "ChildNodes", "Version"}));

  // Descriptors read and write engine members as they do script fields.
  const Value descriptor(core::Construct(core::types::ScriptTypes().StringType));
  // The descriptor is tied to a member by name alone; the object is passed with each read or
  // write.
  core::types::SetKeyname(descriptor, "Text");
  core::types::SetValue(descriptor, Value(text), Value("hello"));
  EXPECT_EQ(core::types::GetValue(descriptor, Value(text)), Value("hello"));
  // Reads the native field directly, to prove that the write reached the object and was not merely
  // kept by the descriptor.
  EXPECT_EQ(std::static_pointer_cast<TextNode>(text)->Text, "hello");
  EXPECT_FALSE(
      core::isReference(runtime::Current().Get<value::ClassTable>(), Value(text), Value("ChildNodes")));
  EXPECT_FALSE(core::isFilePath(Value(text), Value("FontPath")));

  // Assigning ChildNodes attaches the nodes it holds.
  NodePtr parent = scene->CreateNode(CT_NODE);
  NodePtr child = scene->CreateNode(CT_NODE);
  auto map = value::Table::Make();
  map->rawset("child", Value(child));
  // Setting the member must do the work of attaching, not just store the table, so the child's
  // parent is checked next.
  EXPECT_TRUE(runtime::Current().Get<value::ClassTable>().Set(*parent, "ChildNodes", Value(map)));
  EXPECT_EQ(child->GetParent(), parent);
}

TEST_F(SceneBundleWrite, WritingRunsTheSaveStartedHooksOfEveryComponentInTheTree) {
  // Static because the hook is registered with the bundle system and can outlive this test. A
  // lambda without captures may still use it, where a local vector would be gone.
  static std::vector<std::string> started;
  auto& bundles = runtime::Current().Get<BundleSystem>();
  // Registers the hook once. A second one for the same type could record each component twice and
  // upset the exact list below.
  if (!bundles.FindSerializeStarted("LightComponent")) {
    bundles.OnSerializeStarted("LightComponent", [](const Value& component, const Value& none) {
      EXPECT_TRUE(none.isAbsent());
      auto c = component.asHandleOf<IComponent>();
      started.push_back(c ? c->GetHostNode()->GetName() : std::string("?"));
    });
  }
  // A static vector keeps its entries between runs of the test, so it is emptied before the scene
  // is written.
  started.clear();
  ScenePtr scene = scenes.CreateScene("hooks");
  scene->GetRootNode()->CreateComponent(CT_LIGHT);
  // The name is set after the light is created, which works because the hook asks for the host's
  // name during the write.
  scene->GetRootNode()->SetName("root");
  NodePtr a = scene->CreateNode(CT_NODE);
  a->SetName("a");
  a->CreateComponent(CT_LIGHT);
  NodePtr plain = scene->CreateNode(CT_NODE);
  plain->SetName("plain");
  bundles.Serialize(Value(scene));
  // The root comes before its child, and "plain" is missing because it has no light component to
  // run the hook for.
  EXPECT_EQ(started, (std::vector<std::string>{"root", "a"})) << "pre-order, once per component";
}

}  // namespace
}  // namespace glimmora::engine
