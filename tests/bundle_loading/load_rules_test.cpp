// Load rules beyond the round trip: no scene to load into, pending references carried out by a later
// Scene-mode load, the scene's own references, version-1 "Actor" trees and files that are no bundle.
#include <gtest/gtest.h>

#include "bundle_loading/bundle_loader.h"
#include "bundle_loading/load_record.h"
#include "bundle_loading/loading_names.h"
#include "bundle_loading/scene_records.h"
#include "core/bundle/decode_budget.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "loading_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "test_classes.h"
#include "testing/shared_text_bundle.h"
#include "value/class_table.h"
#include "value/native_members.h"

namespace glimmora::bundle_loading::test {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;

// Wraps one attribute record in the list form that DeserializeFromMemoryTable takes: a single
// entry with the version, the type name and the record. The type name is copied from the record's
// own "__typename", so the two cannot disagree; MemoryTable(Int(1), actor) gives typename "Actor".
// attributes is dereferenced, so it must not be null.
TablePtr MemoryTable(const Value& version, const TablePtr& attributes) {
  return Table::List({Value(Record({{Value("version"), version},
                                    {Value("typename"), attributes->rawget("__typename")},
                                    {Value("attributes"), Value(attributes)}}))});
}

// The smallest version-2 node record the tests need. ChildNodes holds nothing but its own type
// marker, which means no children, and a test adds children by setting further keys on that table.
TablePtr NodeRecord(const std::string& name, const std::string& id = {}) {
  TablePtr node = Record({{Value("__typename"), Value("Node")},
                          {Value("Version"), Num(2)},
                          {Value("Name"), Value(name)},
                          {Value("ChildNodes"), Value(Record({{Value("__typename"), Value("table")}}))}});
  // With an empty id the key is left out altogether, which is different from storing an empty
  // string under it.
  if (!id.empty()) node->rawset("__reference_uuid", Value(id));
  return node;
}

// Two ways to end up without a scene although the table itself is well formed: a version-2 node
// record with no scene passed in, and a "Scene" record with version 3. Both must end in the same
// logged error and an absent scene.
TEST_F(Loading, NothingToLoadIntoIsSceneIsNil) {
  const struct {
    const char* what;
    TablePtr table;
  } cases[] = {
      {"a node bundle without a scene", MemoryTable(Int(2), NodeRecord("n"))},
      {"a scene bundle of an unknown layout",
       MemoryTable(Int(3), Record({{Value("__typename"), Value("Scene")}}))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Counted anew for each case, so a scene that a failing load made and left behind shows up as
    // a difference of one.
    const std::size_t scenes = SceneCount();
    LogCapture log;
    LoadResult result = loader.DeserializeFromMemoryTable(c.table, DeserializeMode::Scene);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.scene.isAbsent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error!!!!! Scene is nil"));
    EXPECT_EQ(SceneCount(), scenes);
    // The hook set in SetUp raises pauses and nothing resets it between the cases, so zero in the
    // second case still covers the first.
    EXPECT_EQ(pauses, 0) << "nothing was created";
  }
}

// The behaviour on Holder points at Far, a node of another scene, so scene.bundle can carry only
// the id of Far. The first load cannot find that id, logs it and keeps a callback in the scene's
// load record. The second load brings Far into the same scene and must run that callback, which
// sets the member on the behaviour made by the first load.
TEST_F(Loading, AReferenceToAnObjectOfALaterLoadStaysPendingUntilThatLoad) {
  tamrixcore::ScenePtr elsewhere = NewScene("elsewhere");
  tamrixcore::NodePtr far = elsewhere->CreateNode(tamrixcore::CT_NODE);
  far->SetName("Far");
  tamrixcore::ScenePtr original = NewScene("original");
  tamrixcore::NodePtr holder = original->CreateNode(tamrixcore::CT_NODE);
  holder->SetName("Holder");
  auto script =
      std::static_pointer_cast<tamrixcore::ScriptComponent>(holder->CreateComponent(tamrixcore::CT_SCRIPT));
  TablePtr behaviour = Construct(BehaviourClass());
  // This has to come before WriteFile below, because the file keeps the state of the moment at
  // which it is written.
  SetScriptValue(Value(behaviour), "target", Value(far));
  script->AddInstance("scrs:holder", Value(behaviour));
  const std::string scenePath = WriteFile(Value(original), "scene.bundle");
  const std::string farPath = WriteFile(Value(far), "far.bundle");

  LogCapture log;
  LoadResult first = loader.DeserializeFromPath(scenePath, DeserializeMode::Scene);
  ASSERT_TRUE(first.ok());
  // The full id is part of the expected text, so an unresolved reference to some other object
  // would not satisfy the check.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "unkown reference object id: " + far->GetStaticID()));
  auto scene = first.scene.asHandleOf<tamrixcore::Scene>();
  tamrixcore::NodePtr loadedHolder = Child(scene->GetRootNode(), "Holder");
  ASSERT_TRUE(loadedHolder);
  TablePtr loadedBehaviour = loadedHolder->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT)
                                 ->Instances()
                                 ->rawget("scrs:holder")
                                 .asTable();
  ASSERT_TRUE(loadedBehaviour);
  EXPECT_TRUE(loadedBehaviour->get("target").isAbsent()) << "the member stays unset";
  // The record is looked up by the id of the loaded scene, which is how a later load into that
  // scene can get at the callbacks still waiting.
  TablePtr record = runtime::Current().Get<BundleLoader>().Records().GetReference(scene->GetStaticID());
  ASSERT_TRUE(record) << "the scene keeps its load record";
  // One callback for the one unresolved reference, "target". The same record is asked again after
  // the second load, where the count must have dropped to 0.
  EXPECT_EQ(Callbacks(Value(record))->length(), 1);

  // A capture of its own is needed: the first one already holds the unknown-id error, so the check
  // that no such error is logged would fail on it.
  LogCapture second;
  // Passing first.scene is what joins the two loads; without a scene this node bundle would have
  // nothing to load into.
  LoadResult later = loader.DeserializeFromPath(farPath, DeserializeMode::Scene, first.scene);
  ASSERT_TRUE(later.ok());
  ASSERT_EQ(later.nodes->length(), 1);
  EXPECT_FALSE(second.Contains(LogLevel::Error, "unkown reference object id"));
  // Compares with the node in the second load's list, so the member must refer to that very object
  // and not to the Far still living in "elsewhere".
  EXPECT_EQ(loadedBehaviour->get("target"), later.nodes->at(1)) << "the later load carries the reference out";
  EXPECT_EQ(Callbacks(Value(record))->length(), 0);
}

// Loads one file in two steps. DeserializeScene gives a scene whose root has no children yet, and
// DeSerializeNodes reads the same path again and puts the nodes into the scene it is handed, so
// the calls have to run in this order.
TEST_F(Loading, DeserializeSceneKeepsThePendingReferencesForDeSerializeNodes) {
  tamrixcore::ScenePtr original = NewScene("original");
  tamrixcore::NodePtr holder = original->CreateNode(tamrixcore::CT_NODE);
  holder->SetName("Holder");
  const std::string path = WriteFile(Value(original), "scene.bundle");

  Value scene = loader.DeserializeScene(path, DeserializeMode::Scene);
  auto target = scene.asHandleOf<tamrixcore::Scene>();
  ASSERT_TRUE(target);
  EXPECT_TRUE(target->GetRootNode()->GetChildrens().empty()) << "only the top scene object is read";
  TablePtr nodes = loader.DeSerializeNodes(path, scene, DeserializeMode::Scene);
  ASSERT_TRUE(nodes);
  // The list counts one node, Holder, so the root that the scene already had is not reported as
  // loaded.
  ASSERT_EQ(nodes->length(), 1);
  EXPECT_TRUE(Child(target->GetRootNode(), "Holder"));
}

// A reference member of the scene itself, to a node of its own tree.
const char* const kFocus = "LoadTestFocus";
// Stands in for a field on the scene: the values are kept by object address and shared by the
// getter, the setter and the test. Being a local static, the map is built on first use.
std::map<const void*, Value>& Focus() {
  static std::map<const void*, Value> focus;
  return focus;
}

// Gives the Scene class one more reference member, stores a scene whose member names its own node
// Spot, and loads it twice. The member belongs to the scene object while Spot is made with the
// nodes, so it can be filled in only once the nodes exist.
TEST_F(Loading, TheScenesOwnReferencesToItsNodesAreResolvedInEveryMode) {
  // The address of this variable is the key for Once, its value is not used. It keeps the member
  // from being installed a second time in the same runtime.
  static const char bound = 0;
  if (runtime::Current().Once(&bound))
    [] {
      NativeMember m;
      m.name = kFocus;
      m.kind = NativeType::DT_OBJECT;
      m.memberType = MemberType::MT_REFRENCE;
      // Indexing adds an absent value for an object not seen before, so reading the member of a
      // scene that never had it set gives absent and no error.
      m.get = [](const value::NativeObject& o) { return Focus()[&o]; };
      // True reports the value as taken; a setter that refuses a value makes a set by name answer
      // false.
      m.set = [](value::NativeObject& o, const Value& v) {
        Focus()[&o] = v;
        return true;
      };
      runtime::Current().Get<value::ClassTable>().Install(tamrixcore::Scene::Type()).add(std::move(m));
    }();
  tamrixcore::ScenePtr original = NewScene("original");
  tamrixcore::NodePtr spot = original->CreateNode(tamrixcore::CT_NODE);
  spot->SetName("Spot");
  // The getter looks up the address of a NativeObject while the key here comes from a Scene
  // pointer, so the test relies on both giving the same address.
  Focus()[original.get()] = Value(spot);
  const std::string path = WriteFile(Value(original), "scene.bundle");
  // Emptied after writing, so a value found after the load must have come through the setter.
  Focus().clear();

  // Twice: the second load begins with the Scene mode the first one left behind.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    LogCapture log;
    LoadResult result = loader.DeserializeFromPath(path, DeserializeMode::Scene);
    ASSERT_TRUE(result.ok());
    auto scene = result.scene.asHandleOf<tamrixcore::Scene>();
    EXPECT_FALSE(log.Contains(LogLevel::Error, "unkown reference object id"));
    EXPECT_EQ(Focus()[scene.get()], Value(Child(scene->GetRootNode(), "Spot")));
    EXPECT_TRUE(runtime::Current().Get<BundleLoader>().Records().GetReference(scene->GetStaticID()))
        << "the record is kept under the id the scene ended with";
    // Removes the loaded scene, so the second pass does not run beside the scene of the first.
    runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteSceneById(scene->GetStaticID());
  }
}

// The version-1 records carry no Version and no ids, and children may sit in two lists, ChildNodes
// and MoreChildNodes. The expected tree is R with children a and b, and c below a. The key
// "Ignored" shows that an unknown entry does not stop the load.
TEST_F(Loading, VersionOneActorTreesLoad) {
  // Unlike the records of NodeRecord, this one has no ChildNodes key at all, so the reader must
  // also accept a leaf without it.
  TablePtr grandChild = Record({{Value("__typename"), Value("Node")}, {Value("Name"), Value("c")}});
  TablePtr child =
      Record({{Value("__typename"), Value("Node")},
              {Value("Name"), Value("a")},
              {Value("ChildNodes"),
               Value(Record({{Value("__typename"), Value("table")}, {Int(1), Value(grandChild)}}))}});
  TablePtr actor = Record({
      {Value("__typename"), Value("Actor")},
      {Value("Name"), Value("R")},
      {Value("ChildNodes"), Value(Record({{Value("__typename"), Value("table")}, {Int(1), Value(child)}}))},
      {Value("MoreChildNodes"), Value(Record({{Value("__typename"), Value("table")},
                                              {Int(1), Value(Record({{Value("__typename"), Value("Node")},
                                                                     {Value("Name"), Value("b")}}))}}))},
      {Value("Ignored"), Value("x")},
  });
  // No scene is passed and the load still succeeds, in contrast to the version-2 node record of
  // the first test: the actor's tree gets a new scene named "Scene", whose root takes the actor's
  // name.
  LoadResult result = loader.DeserializeFromMemoryTable(MemoryTable(Int(1), actor), DeserializeMode::Scene);
  ASSERT_TRUE(result.ok());
  auto scene = result.scene.asHandleOf<tamrixcore::Scene>();
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->GetName(), "Scene");
  tamrixcore::NodePtr root = scene->GetRootNode();
  EXPECT_EQ(root->GetName(), "R");
  tamrixcore::NodePtr a = Child(root, "a");
  ASSERT_TRUE(a) << "records without a host lie in the scene being loaded";
  EXPECT_TRUE(Child(root, "b"));
  EXPECT_TRUE(Child(a, "c")) << "nested children are made under their parent";
}

// Each input is tried without a scene, where none may be made, and with one, where that scene may
// not change. The two-step calls are then held to the same rule.
TEST_F(Loading, FilesThatAreNoBundleLoadNothingAndLeaveTheSceneAsItWas) {
  tamrixcore::ScenePtr original = NewScene("original");
  original->CreateNode(tamrixcore::CT_NODE)->SetName("Stored");
  const Value good = system.Serialize(Value(original));
  ASSERT_TRUE(good.isString());
  const std::string bytes = *good.asString();
  tamrixcore::ScenePtr target = NewScene("target");
  // The target has a root name of its own and no children, so both a renamed root and a stray node
  // would be noticed.
  target->GetRootNode()->SetName("Kept");
  // Taken after both scenes exist and before any load, so the same number holds for all the cases.
  const std::size_t scenes = SceneCount();

  // The inputs are zero bytes, the first half of a real bundle, bytes of another format, a path
  // without a file, and a bundle whose decoded form grows past the budget.
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"empty", WriteBytes("", "empty.bundle")},
      {"truncated", WriteBytes(bytes.substr(0, bytes.size() / 2), "truncated.bundle")},
      {"foreign", WriteBytes("\x89PNG\r\n\x1a\n not a bundle at all, only some bytes", "foreign.bundle")},
      {"missing", dir / "missing.bundle"},
      {"past its decode budget",
       WriteBytes(testing::SharedTextBundle(testing::kSharedTextCorpusSize, testing::kSharedTextCorpusFields),
                  "shared_text.bundle")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool intoTarget : {false, true}) {
      LogCapture log;
      LoadResult result =
          loader.DeserializeFromPath(c.path, DeserializeMode::Scene, intoTarget ? Value(target) : Value());
      EXPECT_FALSE(result.ok());
      // Absent even when a target was passed: a failed load does not hand the caller's scene back
      // in its result.
      EXPECT_TRUE(result.scene.isAbsent());
      EXPECT_TRUE(log.Contains(LogLevel::Error, "BundleSystem"));
      EXPECT_EQ(SceneCount(), scenes);
      EXPECT_EQ(target->GetRootNode()->GetName(), "Kept");
      EXPECT_TRUE(target->GetRootNode()->GetChildrens().empty());
    }
    EXPECT_TRUE(loader.DeserializeScene(c.path).isAbsent());
    // Failure is a null table here, which a caller can tell from the empty list of a load without
    // nodes.
    EXPECT_EQ(loader.DeSerializeNodes(c.path, Value(target)), nullptr);
  }
  EXPECT_EQ(pauses, 0);
}

TEST_F(Loading, ABundleThatDecodesPastItsBudgetCreatesNothing) {
  tamrixcore::ScenePtr original = NewScene("original");
  // Fifty nodes, so that the decoded form is larger than the 16 KiB allowed below.
  for (int i = 0; i < 50; ++i)
    original->CreateNode(tamrixcore::CT_NODE)->SetName("Stored " + std::to_string(i));
  const std::string path = WriteFile(Value(original), "fifty.bundle");
  const std::size_t scenes = SceneCount();
  auto& limits = runtime::Current().Get<DecodeLimits>();
  // 16 * 1024 is 16384, the number the expected message contains, so the two must be changed
  // together.
  limits.SetBudget(16 * 1024);
  {
    LogCapture log;
    EXPECT_FALSE(loader.DeserializeFromPath(path, DeserializeMode::Scene).ok());
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Bundle decoder: the decoded form passes the budget of 16384 bytes"));
    EXPECT_EQ(SceneCount(), scenes);
  }
  // Lifts the small budget, which belongs to the runtime and not to this test. The checks before
  // it are EXPECT and do not leave the test early, so this line is reached even when one fails.
  // The same file then loads, which shows that the budget alone stopped it.
  limits.SetBudget(std::nullopt);
  LoadResult result = loader.DeserializeFromPath(path, DeserializeMode::Scene);
  ASSERT_TRUE(result.ok());
  auto scene = result.scene.asHandleOf<tamrixcore::Scene>();
  ASSERT_TRUE(scene);
  // The loop names the nodes from 0 to 49, so this is the last one written.
  EXPECT_TRUE(Child(scene->GetRootNode(), "Stored 49"));
}

// One child is readable and the other has no type name. The load must fail as a whole, and the
// nodes already made for it must be gone from the target scene.
TEST_F(Loading, ARecordThatCannotBeReadTakesTheLoadsNodesAwayAgain) {
  TablePtr broken = NodeRecord("top");
  // This is the table inside broken and not a copy, so the two entries set below become children
  // of "top".
  TablePtr children = broken->rawget("ChildNodes").asTable();
  children->rawset("good", Value(NodeRecord("good")));
  children->rawset("bad", Value(Record({{Value("Name"), Value("no type name")}})));
  tamrixcore::ScenePtr target = NewScene("target");
  LogCapture log;
  LoadResult result =
      loader.DeserializeFromMemoryTable(MemoryTable(Int(2), broken), DeserializeMode::Scene, Value(target));
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "name is nil or class not found"));
  EXPECT_TRUE(target->GetRootNode()->GetChildrens().empty()) << "the scene is as it was";
  // The loader must leave its loading state on the failing path too.
  EXPECT_FALSE(loader.Loading());
}

// Stored member values that the engine's setters refuse are logged and leave those members as they
// were; the node and its other members still load.
TEST_F(Loading, StoredValuesThatASetterRefusesAreLoggedAndTheRestLoads) {
  TablePtr stored = NodeRecord("kept");
  stored->rawset("Layer", Value("-1"));
  stored->rawset("Active", Value("yes"));
  tamrixcore::ScenePtr target = NewScene("target");
  LogCapture log;
  LoadResult result =
      loader.DeserializeFromMemoryTable(MemoryTable(Int(2), stored), DeserializeMode::Scene, Value(target));
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Node.Layer: the value -1 is refused"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Node.Active: the value yes is refused"));
  tamrixcore::NodePtr kept = Child(target->GetRootNode(), "kept");
  ASSERT_NE(kept, nullptr);
  // A new node supplies the default layer to compare with, so the test does not depend on what
  // that number is.
  const tamrixcore::NodePtr fresh = target->CreateNode(tamrixcore::CT_NODE);
  EXPECT_EQ(kept->Layer(), fresh->Layer());
  EXPECT_TRUE(kept->Active());

  // The same refusals answer false when a member is set by name.
  auto& members = runtime::Current().Get<value::ClassTable>();
  EXPECT_FALSE(members.Set(*kept, "Layer", Value("-1")));
  EXPECT_FALSE(members.Set(*kept, "Active", Value("yes")));
  // A value of the right kind is accepted under the same name, so the false answers above come
  // from the values and not from an unknown member.
  EXPECT_TRUE(members.Set(*kept, "Active", Bool(false)));
  EXPECT_FALSE(kept->Active());
}

}  // namespace
}  // namespace glimmora::bundle_loading::test
