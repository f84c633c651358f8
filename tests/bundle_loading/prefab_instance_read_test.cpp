// Prefab instances read back from their prefab file and stored difference: each instance resolves
// its own references, a prefab that cannot be read leaves the instance out, and the load's mode is
// the same after an instance as before it.
#include <gtest/gtest.h>

#include "bundle_loading/deserialization.h"
#include "bundle_loading/load_record.h"
#include "bundle_loading/loading_names.h"
#include "core/bundle/info_entry.h"
#include "core/bundle/mencoder.h"
#include "core/bundle/mserializer.h"
#include "core/bundle/prefab_instance_entry.h"
#include "core/bundle/serialization_tool.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "core/prefab/prefab_tool.h"
#include "core/prefab/table_diff.h"
#include "loading_fixture.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "test_classes.h"
#include "testing/test_class.h"
#include "value/class_table.h"

namespace glimmora::bundle_loading::test {
namespace {

// diff is the text of a table of changes to the prefab. "{\n}" is the empty table, so such an
// instance reads as the prefab itself.
TablePtr Instance(const std::string& prefabPath, const std::string& diff) {
  return PrefabTool::MakeInstanceRecord(prefabPath, diff);
}

// A node record that holds the given records as its children.
TablePtr Holder(std::initializer_list<std::pair<Value, Value>> children) {
  // The child list is itself a typed record: the "table" marker has to stand beside the children,
  // which are held under keys of the caller's choice.
  TablePtr childNodes = Record({{Value("__typename"), Value("table")}});
  for (const auto& [k, v] : children) childNodes->rawset(k, v);
  return Record({{Value("__typename"), Value("Node")},
                 {Value("Version"), Num(2)},
                 {Value("Name"), Value("holder")},
                 {Value("ChildNodes"), Value(childNodes)}});
}

// Most tests here call the record reader directly and not through the loader, so the fixture
// itself sets up what the reader expects of a running load: the current scene, the mode, a node
// list and a load record.
class PrefabInstances : public Loading {
 protected:
  void SetUp() override {
    // Has to come first, because the callbacks it installs are used when WritePrefab serialises
    // its node.
    Loading::SetUp();
    auto& files = runtime::Current().Get<corelib::IFileSystem>();
    // Maps "comm:" to the temporary folder into which WriteFile writes, so "comm:box.prefab" and
    // the file box.prefab in that folder are the same.
    files.SetRoot("comm:", dir.path().string());
    scene = NewScene("instances");
    system.CurrentScene = Value(scene);
    system.CurrentDeserializeMode = DeserializeMode::Scene;
    WritePrefab();
  }

  // The prefab: node "A" with a child "B" and a behaviour on A whose target is B.
  void WritePrefab() {
    // The originals live in a scene apart from the one the tests read into, and the fixture keeps
    // them so that the ids in the file can be compared with those of the instances.
    tamrixcore::ScenePtr source = NewScene("source");
    original = source->CreateNode(tamrixcore::CT_NODE);
    original->SetName("A");
    tamrixcore::NodePtr b = source->CreateNode(tamrixcore::CT_NODE);
    b->SetName("B");
    // B must hang below A before the file is written, because only A is serialised.
    original->AttachNode(b);
    auto script = std::static_pointer_cast<tamrixcore::ScriptComponent>(
        original->CreateComponent(tamrixcore::CT_SCRIPT));
    TablePtr behaviour = Construct(BehaviourClass());
    // The target lies inside the prefab, so each instance can resolve the reference with its own
    // objects.
    SetScriptValue(Value(behaviour), "target", Value(b));
    script->AddInstance("scrs:behaviours/mover", Value(behaviour));
    originalB = b;
    WriteFile(Value(original), "box.prefab", SerializeMode::Prefab);
  }

  // Repeated calls in one test share nodes and info, so ids registered by one read are still known
  // to the next, as within one load.
  Value Read(const TablePtr& record) {
    return ReadRecord(Value(record), Value(scene), {}, {}, Value(nodes), Value(info), {});
  }

  // Follows node, script component and behaviour to the target. A null node, a missing component
  // or a missing behaviour gives an absent value, so a check on it fails without a null access.
  static Value TargetOf(const tamrixcore::NodePtr& node) {
    auto script = node ? node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT) : nullptr;
    TablePtr behaviour = script ? script->Instances()->rawget("scrs:behaviours/mover").asTable() : nullptr;
    return behaviour ? behaviour->get("target") : Value();
  }

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr original, originalB;
  TablePtr nodes = Table::Make();
  TablePtr info = MakeLoadRecord();
  const std::string prefabPath = "comm:box.prefab";
};

TEST_F(PrefabInstances, ThePrefabFileIsReadThroughTheCoreFileServiceAndTheBundleDecoder) {
  TablePtr record = PrefabTool::ReadPrefabInfo(Value(prefabPath));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->rawget("__typename"), Value("Node"));
  EXPECT_EQ(record->rawget("Name"), Value("A"));
  // The file keeps the id of the original, and references inside the prefab are written against
  // that id.
  EXPECT_EQ(record->rawget("__reference_uuid"), Value(original->GetStaticID()));
  Table list;
  PrefabTool::GetPrefabDependcy(Value(prefabPath), list);
  // A prefab that is not there must add nothing, so the list still has one entry after both calls.
  PrefabTool::GetPrefabDependcy(Value("comm:none.prefab"), list);
  EXPECT_EQ(list.length(), 1);
  EXPECT_EQ(list.at(1), Value(prefabPath));
}

TEST_F(PrefabInstances, TwoInstancesOfOnePrefabEachResolveToTheirOwnObjects) {
  // "second" is only renamed, so its objects register under the same stored ids as those of
  // "first"; "third" also stores its B under an id of its own while its behaviour still names B by
  // the prefab's id, which the instance maps to the new one.
  TablePtr prefab = PrefabTool::ReadPrefabInfo(Value(prefabPath));
  ASSERT_TRUE(prefab);
  // Makes the difference text for an instance by changing a copy of the prefab record and
  // comparing it with the untouched one. The copy must be deep, because the record of B inside it
  // is changed too; were that shared, the change would not appear in the difference. An empty bId
  // leaves B's id alone.
  const auto diffTo = [&](const std::string& name, const std::string& bId) {
    TablePtr changed = Clone(prefab);
    changed->rawset("Name", Value(name));
    if (!bId.empty())
      changed->rawget("ChildNodes").asTable()->rawget("B").asTable()->rawset("__reference_uuid", Value(bId));
    return *PrefabTool::SerializeTable(Value(Difference(prefab, changed)));
  };

  // All three are read in one go under one parent and into one load record, which is where equal
  // stored ids could lead one instance to the objects of another.
  auto holder = Read(Holder({{Value("first"), Value(Instance(prefabPath, "{\n}"))},
                             {Value("second"), Value(Instance(prefabPath, diffTo("A2", "")))},
                             {Value("third"), Value(Instance(prefabPath, diffTo("A3", "instance-b")))}}))
                    .asHandleOf<tamrixcore::Node>();
  ASSERT_TRUE(holder);
  EXPECT_EQ(Callbacks(Value(info))->length(), 0)
      << "each instance resolved its references right after it was read";
  // No callback is left, so this must change nothing; the targets are checked only afterwards to
  // make sure of that.
  ResolvePendingReferences(Value(info));  // what the end of the load does
  std::vector<tamrixcore::NodePtr> tops, bs;
  for (const char* name : {"A", "A2", "A3"}) {
    SCOPED_TRACE(name);
    tops.push_back(Child(holder, name));
    ASSERT_TRUE(tops.back());
    bs.push_back(Child(tops.back(), "B"));
    ASSERT_TRUE(bs.back());
    // Compares with the B found below this very instance, so a target in a sibling instance would
    // fail although it has the same name.
    EXPECT_EQ(TargetOf(tops.back()), Value(bs.back())) << "the instance's reference points into the instance";
  }

  // Objects of an instance keep fresh ids, even in a Scene-mode load; the stored ids only find them.
  for (const auto& list : {tops, bs}) {
    for (const auto& node : list) {
      EXPECT_NE(node->GetStaticID(), original->GetStaticID());
      EXPECT_NE(node->GetStaticID(), originalB->GetStaticID());
      EXPECT_NE(node->GetStaticID(), "instance-b");
    }
  }
  // The first two came from the same stored id and must still differ from each other, not only
  // from the original.
  EXPECT_NE(tops[0]->GetStaticID(), tops[1]->GetStaticID());
  // The load record still finds the third B by its stored id, although the node itself carries
  // another one.
  EXPECT_EQ(NodeMap(Value(info))->rawget("instance-b"), Value(bs[2]));
  EXPECT_EQ(system.PrefabChangeIDMap->count(), 0u) << "each instance's map of changed ids is dropped";
}

// Reads an instance and then an ordinary node in each mode. The id that the second one ends up
// with shows which mode was really in force after the instance.
TEST_F(PrefabInstances, AfterAnInstanceTheLoadKeepsTheModeItHadBefore) {
  for (DeserializeMode mode : {DeserializeMode::Scene, DeserializeMode::Prefab}) {
    SCOPED_TRACE(static_cast<int>(mode));
    system.CurrentDeserializeMode = mode;
    // A node stored after the instance: in a Prefab-mode load (a clone) it must keep a fresh id.
    TablePtr after = Record({{Value("__typename"), Value("Node")},
                             {Value("Version"), Num(2)},
                             {Value("Name"), Value("after")},
                             {Value("__reference_uuid"), Value("stored-after")},
                             {Value("ChildNodes"), Value(Record({{Value("__typename"), Value("table")}}))}});
    Value read = Read(Instance(prefabPath, "{\n}"));
    ASSERT_FALSE(read.isAbsent());
    EXPECT_EQ(system.CurrentDeserializeMode, mode);
    auto node = Read(after).asHandleOf<tamrixcore::Node>();
    ASSERT_TRUE(node);
    // One check for both modes, as it compares two truth values: in Scene mode the node must have
    // the stored id, in Prefab mode it must not.
    EXPECT_EQ(node->GetStaticID() == "stored-after", mode == DeserializeMode::Scene);
  }
}

TEST_F(PrefabInstances, APrefabThatCannotBeReadLeavesTheInstanceOutAndTheLoadGoesOn) {
  // One path names a file that does not exist, the other is absent, which the message prints as
  // nil.
  const struct {
    Value path;
    std::string message;
  } cases[] = {
      {Value("comm:gone.prefab"), "prefab create failed, comm:gone.prefab is not exist"},
      {Value(), "prefab create failed, nil is not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    TablePtr broken = Record({{Value("__typename"), Value("PrefabNode")}, {Value("Diff"), Value("{\n}")}});
    // For the absent path the key is left out of the record, so the reader has to cope with an
    // instance that names no prefab at all.
    if (!c.path.isAbsent()) broken->rawset("PrefabPath", c.path);
    corelib::LogCapture log;
    // The broken instance stands beside a good one, so the test can see that the reader drops just
    // the one and goes on with its sibling.
    auto holder =
        Read(Holder({{Value("broken"), Value(broken)}, {Value("good"), Value(Instance(prefabPath, "{\n}"))}}))
            .asHandleOf<tamrixcore::Node>();
    ASSERT_TRUE(holder);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.message));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "failed to load prefab, create nothing"));
    ASSERT_EQ(holder->GetChildrens().size(), 1u) << "only the readable instance";
    EXPECT_EQ(holder->GetChildrens()[0]->GetName(), "A");
  }
}

TEST_F(PrefabInstances, ADifferenceThatDoesNotParseReadsThePrefabUnchanged) {
  // The text has a function call where a value belongs. It must be rejected as a whole and not be
  // run, since running it would end the test program; the name therefore stays "A".
  auto node = Read(Instance(prefabPath, "{[\"Name\"]=os.exit(),}")).asHandleOf<tamrixcore::Node>();
  ASSERT_TRUE(node);
  EXPECT_EQ(node->GetName(), "A");
  EXPECT_TRUE(Child(node, "B"));
}

// Follows an edited instance through storing and reading. The prefab file written in SetUp still
// describes the node before the edit, so the new name and the child "extra" can come back only
// through the difference.
TEST_F(PrefabInstances, AnInstanceStoredByTheEditorReadsBackAsTheEditedNode) {
  // The editor changed the instance after making it: another name and a new child.
  original->SetName("edited");
  tamrixcore::NodePtr extra = original->GetHostScene()->CreateNode(tamrixcore::CT_NODE);
  extra->SetName("extra");
  original->AttachNode(extra);
  // The result is a list, and its first entry describes the node that was passed in.
  TablePtr entry = system._SerializeTraverse(Value(original))->at(1).asTable();
  ASSERT_TRUE(entry);

  TablePtr stored = PrefabTool::GenerateSerializationInfo(prefabPath, entry);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->rawget("typename"), Value("PrefabNode"));
  EXPECT_TRUE(stored->rawget("fieldname").isString()) << "a fresh id, ignored by writing";
  TablePtr record = RecordOfEntry(stored);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->rawget("PrefabPath"), Value(prefabPath));
  // The instance record itself carries no stored id.
  EXPECT_TRUE(record->rawget("__reference_uuid").isAbsent());
  const Value diffText = record->rawget("Diff");
  const std::string* diff = diffText.asString();
  ASSERT_TRUE(diff);
  // The search includes the quotes, so the new name must stand in the difference as a text value.
  EXPECT_NE(diff->find("\"edited\""), std::string::npos) << *diff;

  auto node = Read(record).asHandleOf<tamrixcore::Node>();
  ASSERT_TRUE(node);
  EXPECT_EQ(node->GetName(), "edited");
  EXPECT_TRUE(Child(node, "extra"));
  // The edit left the reference alone, so it must still lead to the B of the instance just read.
  EXPECT_EQ(TargetOf(node), Value(Child(node, "B")));

  corelib::LogCapture log;
  // With no prefab to compare against, the very entry passed in comes back, so the node is stored
  // whole and nothing is lost.
  EXPECT_EQ(PrefabTool::GenerateSerializationInfo("comm:gone.prefab", entry), entry) << "stored in full";
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "origin prefab path is not exist, generate new prefab"));
}

// Clones one memory table twice into the same scene. The holder's own id is the point of interest:
// if reading the instance switched the load to Scene mode, the holder could take its stored id and
// both clones would share it.
TEST_F(PrefabInstances, ClonesOfATreeHoldingAnInstanceKeepFreshIds) {
  // A node "holder" whose child "slot" is stored as an instance of the prefab, in the memory form.
  tamrixcore::ScenePtr source = NewScene("holder source");
  tamrixcore::NodePtr holder = source->CreateNode(tamrixcore::CT_NODE);
  holder->SetName("holder");
  TablePtr entry = system._SerializeTraverse(Value(holder))->at(1).asTable();
  ASSERT_TRUE(entry);
  // The holder was serialised without children, so its child list is empty and the instance can be
  // put in by hand under "slot".
  TablePtr children = EntryMembers(entry)->rawget("ChildNodes").asTable();
  ASSERT_TRUE(children);
  TablePtr instanceEntry = system._SerializeTraverse(Value(original))->at(1).asTable();
  EntryMembers(children)->rawset("slot",
                                 Value(PrefabTool::GenerateSerializationInfo(prefabPath, instanceEntry)));
  // Builds by hand the same three fields that a memory table entry has: version, attributes and
  // typename. The child encoder is filled from the holder's entry before it is attached as the
  // attributes, and the buffer is fetched last, when all the fields are in.
  auto serializer = MSerializer::Make(runtime::Current().Get<value::ClassTable>());
  auto top = serializer->NewEncoder();
  top->SetFieldInt(Value("version"), system.Version);
  EncoderPtr child = top->GetChild();
  SerializationTool::_SerializeCls(entry, *child);
  top->SetFieldClass(Value("attributes"), *child);
  top->SetFieldString(Value("typename"), "Node");
  TablePtr memory = serializer->GetBuffer().asTable();
  ASSERT_TRUE(memory);

  tamrixcore::ScenePtr target = NewScene("clones");
  std::vector<std::string> ids;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    LoadResult result = loader.DeserializeFromMemoryTable(memory, DeserializeMode::Prefab, Value(target));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(system.CurrentDeserializeMode, DeserializeMode::Prefab)
        << "the clone's mode outlives its instance";
    // The holder is taken from the end of the node list; the name check below confirms that it is
    // the right node.
    auto copy = result.nodes->at(result.nodes->length()).asHandleOf<tamrixcore::Node>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), "holder");
    EXPECT_NE(copy->GetStaticID(), holder->GetStaticID()) << "read after its instance, still a fresh id";
    tamrixcore::NodePtr a = Child(copy, "A");
    ASSERT_TRUE(a);
    EXPECT_EQ(TargetOf(a), Value(Child(a, "B")));
    ids.push_back(copy->GetStaticID());
  }
  // Both clones differ from the original by the check in the loop; this one makes sure that they
  // also differ from each other.
  EXPECT_NE(ids[0], ids[1]);
}

}  // namespace
}  // namespace glimmora::bundle_loading::test
