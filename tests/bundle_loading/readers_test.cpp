// The core readers one by one: "Default", "table", Node records of both versions, static ids by mode,
// reference lists handed to their owner once complete, and dropped mesh descriptions.
#include <gtest/gtest.h>

#include "bundle_loading/deserialization.h"
#include "bundle_loading/load_record.h"
#include "bundle_loading/loading_names.h"
#include "core/object_model.h"
#include "loading_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/scene_manager.h"
#include "runtime/runtime.h"
#include "test_classes.h"
#include "testing/runtime_per_test.h"

namespace glimmora::bundle_loading::test {
namespace {

// Feeds hand-built records straight to ReadRecord and checks the values that come back, with no
// bundle file in between. The fixture gives each test a current scene, a node list and a load
// record, and Read passes the last two along with every call, so what one read registers is seen
// by the next read in the same test. Reference records fill nothing while they are read; the list
// test has to call ResolvePendingReferences afterwards. The last test does without the fixture,
// because it needs two runtimes and calls the hook of a reader directly.
class Readers : public Loading {
 protected:
  void SetUp() override {
    Loading::SetUp();
    scene = NewScene("readers");
    system.CurrentScene = Value(scene);
  }
  // The fourth argument of ReadRecord, the member name, stays empty here, so a test that needs a
  // record read as a named member calls ReadRecord itself.
  Value Read(const TablePtr& record, const Value& host, const Value& cls = {}, const Value& parent = {}) {
    return ReadRecord(Value(record), host, cls, {}, Value(nodes), Value(info), parent);
  }
  tamrixcore::ScenePtr scene;
  TablePtr nodes = Table::Make();
  TablePtr info = MakeLoadRecord();
};

TEST_F(Readers, TablesBecomeMapsOrFillTheMapTheOwnerHolds) {
  TablePtr record = Record(
      {{Value("__typename"), Value("table")},
       {Value("a"), Num(1)},
       {Value("inner"), Value(Record({{Value("__typename"), Value("table")}, {Value("b"), Value("x")}}))}});
  TablePtr made = Read(record, {}).asTable();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->rawget("a"), Num(1));
  // The type name only selects the reader and must not turn up among the data of the map.
  EXPECT_FALSE(made->has("__typename"));
  ASSERT_TRUE(made->rawget("inner").asTable());
  EXPECT_EQ(made->rawget("inner").asTable()->rawget("b"), Value("x"));

  // A table passed as cls is the target of the read. The entry already in it shows that filling
  // adds to the map without clearing it first.
  TablePtr held = Record({{Value("kept"), Bool(true)}});
  EXPECT_EQ(Read(record, {}, Value(held)), Value(held)) << "a given map is filled, not replaced";
  EXPECT_EQ(held->rawget("kept"), Bool(true));
  EXPECT_EQ(held->rawget("a"), Num(1));
}

TEST_F(Readers, ATypeWithoutAReaderIsReadByDefault) {
  // The name is taken from the class itself, so the record and the IsType check below cannot drift
  // apart.
  TablePtr record = Record({{Value("__typename"), Value(GetTypeNameText(Value(BehaviourClass())))},
                            {Value("speed"), Num(4)},
                            {Value("undeclared"), Value("no")}});
  TablePtr object = Read(record, {}).asTable();
  ASSERT_TRUE(object);
  EXPECT_TRUE(IsType(*object, BehaviourClass()));
  EXPECT_EQ(object->get("speed"), Num(4));
  EXPECT_TRUE(object->get("undeclared").isAbsent()) << "names without a descriptor are ignored";
}

TEST_F(Readers, NodeRecordsOfBothVersions) {
  TablePtr empty = Record({{Value("__typename"), Value("Node")},
                           {Value("Version"), Num(2)},
                           {Value("Name"), Value("v2")},
                           {Value("ChildNodes"), Value(Record({{Value("__typename"), Value("table")}}))}});
  auto v2 = Read(empty, Value(scene)).asHandleOf<tamrixcore::Node>();
  ASSERT_TRUE(v2);
  EXPECT_EQ(v2->GetName(), "v2");
  EXPECT_TRUE(v2->GetChildrens().empty());
  EXPECT_EQ(nodes->at(1), Value(v2)) << "a version-2 node goes to the front of the list";

  TablePtr old = Record(
      {{Value("__typename"), Value("Node")}, {Value("Version"), Num(1)}, {Value("Name"), Value("v1")}});
  auto v1 = Read(old, Value(scene)).asHandleOf<tamrixcore::Node>();
  ASSERT_TRUE(v1);
  EXPECT_EQ(v1->GetName(), "v1");
  // The length is still 1 from the version-2 node above, so reading a version-1 record adds no
  // entry to the list.
  EXPECT_EQ(nodes->length(), 1) << "a version-1 node is read by Default";
}

TEST_F(Readers, StaticIdsAreTakenInSceneModeOnlyAndAlwaysRegistered) {
  // In the second case the "table: " in front is cut off for the node's own id, yet the load
  // record is still searched with the whole stored text.
  const struct {
    DeserializeMode mode;
    const char* stored;
    const char* expected;  // null: the fresh id stays
  } cases[] = {
      {DeserializeMode::Scene, "stored-id", "stored-id"},
      {DeserializeMode::Scene, "table: 0x55aa", "0x55aa"},
      {DeserializeMode::Prefab, "stored-id", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    system.CurrentDeserializeMode = c.mode;
    // The first and third cases share "stored-id", so a load record kept across cases would bring
    // the first node into the third one.
    info = MakeLoadRecord();
    TablePtr record = Record({{Value("__typename"), Value("Node")},
                              {Value("Name"), Value("n")},
                              {Value("__reference_uuid"), Value(c.stored)}});
    auto node = Read(record, Value(scene)).asHandleOf<tamrixcore::Node>();
    ASSERT_TRUE(node);
    if (c.expected) {
      EXPECT_EQ(node->GetStaticID(), c.expected);
    } else {
      // A fresh id cannot be known beforehand, so the check is only that it differs from the
      // stored one.
      EXPECT_NE(node->GetStaticID(), c.stored);
    }
    EXPECT_EQ(NodeMap(Value(info))->rawget(c.stored), Value(node))
        << "found under the stored id during the load";
  }
}

TEST_F(Readers, AListOfReferencesGoesToItsOwnerOnceEveryEntryIsFilled) {
  std::vector<tamrixcore::NodePtr> targets;
  // The targets are entered in the node map by hand, as if their own records had already been read
  // under the ids t1, t2 and t3.
  for (int i = 1; i <= 3; ++i) {
    targets.push_back(scene->CreateNode(tamrixcore::CT_NODE));
    NodeMap(Value(info))->rawset("t" + std::to_string(i), Value(targets.back()));
  }
  for (bool complete : {true, false}) {
    SCOPED_TRACE(complete);
    TablePtr owner = Table::Make();
    TablePtr list = Record({{Value("__typename"), Value("table")}});
    for (int i = 1; i <= 3; ++i) {
      // The first round asks for t1, t2, t3; the second for t1, missing, t3, so one slot of three
      // can never be filled.
      const std::string id = (complete || i != 2) ? "t" + std::to_string(i) : "missing";
      // Each entry carries its own slot, the size of the whole list and the member name under
      // which the owner gets the list, which is how the last filled slot can be recognised.
      list->rawset(Int(i), Value(Record({{Value("__typename"), Value("reference")},
                                         {Value("refid"), Value(id)},
                                         {Value("fieldName"), Int(i)},
                                         {Value("fieldCount"), Int(3)},
                                         {Value("parentName"), Value("targets")}})));
    }
    // The list record is read as a member of owner (its host).
    Value read =
        ReadRecord(Value(list), Value(owner), {}, Value("targets"), Value(nodes), Value(info), Value(owner));
    TablePtr readList = read.asTable();
    ASSERT_TRUE(readList);
    EXPECT_EQ(readList->count(), 0u) << "references are set later";
    // The capture has to be open before the references are resolved, since the error for the
    // missing id is logged during that call.
    corelib::LogCapture log;
    ResolvePendingReferences(Value(info));
    if (complete) {
      // The owner starts empty and the test never stores into it, so a list found here was put
      // there by the loading code.
      EXPECT_EQ(owner->rawget("targets"), read) << "handed to its owner again";
      EXPECT_EQ(readList->rawget(Int(3)), Value(targets[2]));
    } else {
      EXPECT_TRUE(owner->rawget("targets").isAbsent()) << "an incomplete list is not handed again";
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "unkown reference object id: missing"));
      // Both rounds use the same load record, so its callbacks are emptied to leave nothing queued
      // for the id that was not found.
      Callbacks(Value(info))->clear();
    }
  }
}

TEST_F(Readers, MeshDescriptionsAreDroppedAndReferencesCreateNothing) {
  // Only the difference to this count matters, so pauses made earlier do not disturb the checks.
  const int before = pauses;
  EXPECT_TRUE(
      Read(Record({{Value("__typename"), Value("RenderObjectMeshMetadate")}}), Value(scene)).isAbsent());
  EXPECT_EQ(pauses, before) << "nothing was created";
  corelib::LogCapture log;
  EXPECT_TRUE(_InstantiationCls(Value("reference"), {}, {}).isAbsent());
  EXPECT_TRUE(log.Contains("reference type"));
  EXPECT_EQ(pauses, before + 1) << "the pause comes whether or not anything was made";
}

// A stored scene read by the Scene reader of a runtime, while another runtime is current, is made in
// the scene records of the runtime that registered the reader, and its record is kept there.
TEST(ReadersOfTheirRuntime, AStoredSceneIsMadeAndKeptInTheRuntimeThatRegisteredTheReader) {
  // This reference must be taken before the second runtime exists, because Current() answers with
  // the second one from then on.
  runtime::Runtime& first = runtime::Current();
  const std::string sceneType(tamrixcore::Scene::Type().name());
  const core::bundle::ReaderHooks* reader = first.Get<BundleSystem>().FindReader(sceneType);
  ASSERT_TRUE(reader && reader->onRecord);

  glimmora::testing::TestRuntime second;  // current from here on
  ASSERT_NE(&runtime::Current(), &first);
  TablePtr stored = Table::Make();
  stored->rawset("__typename", Value(sceneType));
  // Apart from the node list and the load record the context is empty: there is no host to read
  // into, so the reader has to make the scene itself.
  const Value read =
      reader->onRecord(core::bundle::RecordView(stored),
                       {Value(), {}, {}, {}, Value(Table::Make()), Value(MakeLoadRecord()), {}, {}});
  const auto scene = read.asHandleOf<tamrixcore::Scene>();
  ASSERT_TRUE(scene);
  const std::string id = scene->GetStaticID();
  // The same id is looked up in both runtimes, so a scene or record that landed in the current one
  // would fail the test too.
  EXPECT_EQ(first.Get<tamrixcore::Engine>().GetSceneManager().GetSceneById(id), scene);
  EXPECT_FALSE(second->Get<tamrixcore::Engine>().GetSceneManager().GetSceneById(id));
  EXPECT_TRUE(first.Get<BundleLoader>().Records().GetReference(id));
  EXPECT_FALSE(second->Get<BundleLoader>().Records().GetReference(id));
}

}  // namespace
}  // namespace glimmora::bundle_loading::test
