// Engine nodes that are prefab instances: the node's PrefabPath member, and the editor's writing of
// such a node inside a scene as its prefab and the difference from it.
#include <gtest/gtest.h>

#include "bundle_loading/bundle_tree_access.h"
#include "core/bundle/bundle_system.h"
#include "core/bundle/prefab_instance_entry.h"
#include "core/bundle/serialization_tool.h"
#include "core/global_flags.h"
#include "core/prefab/prefab_tool.h"
#include "core/prefab/table_diff.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/scene/layer_field_writers.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/native_members.h"

namespace glimmora::engine {
namespace {

using core::bundle::BundleSystem;
using core::bundle::SerializationTool;
using value::TablePtr;
using value::Value;

// The key under which a test hands a prefab record to PrefabTool, and the path it sets on the
// node.
constexpr const char* kPrefab = "comm:prefabs/engine_node_box.prefab";

class PrefabNodeWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    bundle_loading::InstallBundleTreeAccess(runtime::Current().Get<BundleSystem>());
    RegisterLayerFieldWriters(runtime::Current());
    // With this flag set, a prefab instance is written as prefab plus difference. FullRecord
    // relies on switching it off to get the whole record.
    core::SetFlag(core::kEditorFlag, value::Bool(true));
    scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("prefabs");
    box = scene->CreateNode(CT_NODE);
    box->SetName("Box");
    // The cast gives null if the component is of another class, so the test that moves the node
    // asserts it first.
    transform = std::dynamic_pointer_cast<TransformComponent>(box->CreateComponent(CT_TRANSFORM));
    // Has no prefab path, so it shows how an ordinary node is written beside the instance.
    plain = scene->CreateNode(CT_NODE);
    plain->SetName("Plain");
  }

  // The node's record as a stored file holds it, written in full (outside the editor).
  static TablePtr FullRecord(const NodePtr& node) {
    // Clearing the flag changes the form of the output, so it has to happen before the traversal.
    // It is set back to true afterwards, not to an earlier value, because the calls to
    // WrittenChildren that follow must write as the editor does.
    core::SetFlag(core::kEditorFlag, Value());
    // Entry 1 is the first in the traversal's list, which is the node itself.
    TablePtr record = core::bundle::RecordOfEntry(
        runtime::Current().Get<BundleSystem>()._SerializeTraverse(Value(node))->at(1).asTable());
    core::SetFlag(core::kEditorFlag, value::Bool(true));
    return record;
  }

  // The stored children of the scene's root node.
  TablePtr WrittenChildren() {
    const Value buffer = runtime::Current().Get<BundleSystem>().Serialize(Value(scene));
    EXPECT_TRUE(buffer.isString());
    if (!buffer.isString()) return nullptr;
    // Each step down, from decoder to data to root to children, passes null on when something is
    // missing, so callers assert one pointer.
    auto [decoder, version] = SerializationTool::GetDecoder(*buffer.asString());
    TablePtr data = decoder ? SerializationTool::GetAttribute(*decoder) : nullptr;
    TablePtr root = data ? data->rawget("RootNode").asTable() : nullptr;
    return root ? root->rawget("ChildNodes").asTable() : nullptr;
  }

  ScenePtr scene;
  NodePtr box, plain;
  std::shared_ptr<TransformComponent> transform;
};

TEST_F(PrefabNodeWrite, PrefabPathIsATextMemberOfNodes) {
  auto& members = runtime::Current().Get<value::ClassTable>();
  EXPECT_EQ(members.Get(*box, "PrefabPath"), Value(""));
  // Goes through the class table by member name, as scripts do, and the native getter must then
  // see the same text.
  EXPECT_TRUE(members.Set(*box, "PrefabPath", Value(kPrefab)));
  EXPECT_EQ(box->GetPrefabPath(), kPrefab);
  EXPECT_EQ(members.Get(*box, "PrefabPath"), Value(kPrefab));
  NodePtr text = scene->CreateNode(CT_TEXT_NODE);  // derived node classes have it too
  EXPECT_TRUE(members.Set(*text, "PrefabPath", Value(kPrefab)));
  EXPECT_EQ(text->GetPrefabPath(), kPrefab);
}

TEST_F(PrefabNodeWrite, TheEditorWritesAnInstanceNodeAsItsPrefabAndTheDifference) {
  ASSERT_TRUE(transform);
  // Set before the record is taken, so the record describes the node exactly as it stands at the
  // first write, and the difference can be empty.
  box->SetPrefabPath(kPrefab);
  TablePtr prefabRecord = FullRecord(box);
  ASSERT_TRUE(prefabRecord);
  EXPECT_EQ(prefabRecord->rawget("__typename"), Value("Node"));
  // Gives PrefabTool the record to compare against. The last test leaves this step out for its
  // path.
  core::PrefabTool::UpdatePrefabInfo(kPrefab, prefabRecord);

  // Unchanged: the instance is its prefab and an empty difference; other nodes are written in full.
  TablePtr children = WrittenChildren();
  ASSERT_TRUE(children);
  TablePtr same = children->rawget("Box").asTable();
  ASSERT_TRUE(same);
  EXPECT_EQ(same->rawget("__typename"), Value("PrefabNode"));
  EXPECT_EQ(same->rawget("PrefabPath"), Value(kPrefab));
  // The difference is stored as serialized text, not as a nested table, and this is the text of an
  // empty one. That is why the changed case below has to unserialize it first.
  EXPECT_EQ(same->rawget("Diff"), Value("{\n}"));
  // The instance record does not repeat what the prefab already holds.
  EXPECT_TRUE(same->rawget("Components").isAbsent());
  TablePtr full = children->rawget("Plain").asTable();
  ASSERT_TRUE(full);
  EXPECT_EQ(full->rawget("__typename"), Value("Node"));
  EXPECT_EQ(full->rawget("Layer"), Value("1"));

  // Changed: the prefab's record patched with the stored difference is the node's own record.
  transform->SetLocalPosition(maths::vector3(1.0f, 2.0f, 3.0f));
  // Together with the move this changes both a component inside the node and a field of the node
  // itself, so the difference has to reach nested tables.
  box->SetLayer(8);
  children = WrittenChildren();
  ASSERT_TRUE(children);
  TablePtr changed = children->rawget("Box").asTable();
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->rawget("__typename"), Value("PrefabNode"));
  TablePtr diff = core::PrefabTool::UnserializeTable(changed->rawget("Diff")).asTable();
  ASSERT_TRUE(diff);
  TablePtr patched = core::Patch(prefabRecord, diff);
  // Compares two separate routes to the same record: prefab plus stored difference, and the node
  // written in full. Comparing the difference itself would tie the test to its layout.
  EXPECT_TRUE(core::DeepEqual(Value(patched), Value(FullRecord(box))));
  // The mask went through the layer field writer before the difference was made, so it is text
  // here as well.
  EXPECT_EQ(patched->rawget("Layer"), Value("8"));
}

TEST_F(PrefabNodeWrite, ANodeWhosePrefabCannotBeReadIsWrittenInFull) {
  box->SetPrefabPath("comm:prefabs/engine_node_missing.prefab");
  // Must exist before the write, since the error is logged while the scene is being serialized.
  corelib::LogCapture log;
  TablePtr children = WrittenChildren();
  ASSERT_TRUE(children);
  TablePtr stored = children->rawget("Box").asTable();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->rawget("__typename"), Value("Node"));
  // Falling back to the full form keeps the path, so the node still names its prefab in the stored
  // scene.
  EXPECT_EQ(stored->rawget("PrefabPath"), Value("comm:prefabs/engine_node_missing.prefab"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "origin prefab path is not exist, generate new prefab"));
}

}  // namespace
}  // namespace glimmora::engine
