// The bundle writer: info entries of native trees, script objects and plain tables, the hook
// registries, and the binary and memory forms they end in.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/bundle/attribute_map.h"
#include "core/bundle/buffer_check.h"
#include "core/bundle/bundle_system.h"
#include "core/bundle/fdecoder.h"
#include "core/bundle/fserializer.h"
#include "core/bundle/info_entry.h"
#include "core/bundle/serialization_tool.h"
#include "core/object_model.h"
#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/native_members.h"

namespace glimmora::core::bundle {
namespace {

// Bit 62 is the highest bit below the sign, so the value stays positive and can be combined with
// ordinary layer bits.
constexpr std::int64_t kEditorUiLayer = std::int64_t{1} << 62;

// A stand-in for the engine's nodes and scenes, with the members a bundle writes.
class TreeNode : public value::NativeObject {
 public:
  // The record is created once and shared by the nodes. Target and Targets are marked as
  // references and so are written as static ids, while ChildNodes lacks the mark and its nodes are
  // written out in full.
  static const value::NativeTypeRecord& Type() {
    static const NativeTypePtr record = MakeNativeType("BundleTreeNode", nullptr);
    return testing::InstalledClass(record, [](NativeClass& c) {
      c.member<TreeNode>("Name", NativeType::DT_STRING, &TreeNode::GetName)
          .member<TreeNode>("Visible", NativeType::DT_BOOL, &TreeNode::GetVisible)
          .member<TreeNode>("Target", NativeType::DT_OBJECT, &TreeNode::GetTarget, nullptr,
                            MemberType::MT_REFRENCE)
          .member<TreeNode>("Targets", NativeType::DT_OBJECT, &TreeNode::GetTargets, nullptr,
                            MemberType::MT_REFRENCE)
          .member<TreeNode>("ChildNodes", NativeType::DT_OBJECT, &TreeNode::GetChildNodes);
    });
  }
  // Calling Type() here makes sure the members are installed before a node is used. The id is
  // built from the member name, since n has already been moved from: a node called "t1" gets
  // "id-t1". Two nodes with the same name would share an id, so tests that compare ids need
  // distinct names.
  explicit TreeNode(std::string n, std::int64_t l = 1) : name(std::move(n)), layer(l) {
    Type();
    SetStaticID("id-" + name);
  }
  Value GetName() const { return Value(name); }
  Value GetVisible() const { return Bool(visible); }
  Value GetTarget() const { return target ? Value(target) : Value(); }
  // An empty list is reported as absent, unlike GetChildNodes, which returns a table even when
  // there are no children.
  Value GetTargets() const {
    if (targets.empty()) return {};
    TablePtr list = Table::Make();
    for (const auto& t : targets) list->push(Value(t));
    return Value(list);
  }
  Value GetChildNodes() const {
    TablePtr list = Table::Make();
    for (const auto& c : children) list->push(Value(c));
    return Value(list);
  }
  std::string name;
  std::int64_t layer;
  bool visible = true;
  value::NativePtr target;
  std::vector<value::NativePtr> targets;
  std::vector<std::shared_ptr<TreeNode>> children;
  // Counts the write-start notifications that reached this node, raised by the onSerializeStarted
  // hook in the fixture.
  int started = 0;

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

// A scene exposes just its root node. The writer reaches the node tree through that member, and
// the start notification reaches it through the rootNodeOf hook.
class TreeScene : public value::NativeObject {
 public:
  static const value::NativeTypeRecord& Type() {
    static const NativeTypePtr record = MakeNativeType("BundleTreeScene", nullptr);
    return testing::InstalledClass(record, [](NativeClass& c) {
      c.member<TreeScene>("RootNode", NativeType::DT_OBJECT, &TreeScene::GetRootNode);
    });
  }
  TreeScene() {
    Type();
    SetStaticID("id-scene");
  }
  Value GetRootNode() const { return Value(root); }
  // The root is made before the constructor body runs, so RootNode is present from the start and
  // belongs to this scene alone.
  std::shared_ptr<TreeNode> root = std::make_shared<TreeNode>("root");

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

// Connects the writer to the test's node and scene types and decodes what it produces. The writer
// learns about trees through the hooks set here, so it needs no knowledge of TreeNode or
// TreeScene.
class BundleWriter : public ::testing::Test {
 protected:
  // Runs before each test of this fixture, so a tree hook that one test replaces is set back for
  // the next.
  void SetUp() override {
    SceneTreeAccess& trees = system.Trees();
    // Gives one of three answers: not a node, a node to leave out, or a node to write under a
    // name. The name is filled in for the last answer alone, so a caller must look at the result
    // before using it.
    trees.childNode = [](NativeObject& o, Value& name) {
      auto* node = dynamic_cast<TreeNode*>(&o);
      if (!node) return ChildNode::No;
      // A mask test rather than a comparison, so a node on the editor layer is left out even when
      // it has other layer bits set.
      if ((node->layer & kEditorUiLayer) != 0) return ChildNode::LeftOut;
      name = Value(node->name);
      return ChildNode::Named;
    };
    // A value that is not a scene gives an absent root, as happens when a node is serialized
    // directly.
    trees.rootNodeOf = [](const Value& v) {
      auto scene = v.asHandleOf<TreeScene>();
      return scene ? Value(scene->root) : Value();
    };
    // A value that is not a node yields an empty list, which ends the walk there.
    trees.children = [](const Value& v) {
      std::vector<Value> out;
      if (auto node = v.asHandleOf<TreeNode>())
        for (const auto& c : node->children) out.emplace_back(c);
      return out;
    };
    trees.onSerializeStarted = [](const Value& v) {
      if (auto node = v.asHandleOf<TreeNode>()) ++node->started;
    };
  }
  // The attribute map of the "Data" entry of a binary bundle, after checking it with the verifier.
  TablePtr Decode(const Value& buffer, Value* version = nullptr) {
    // The function returns a value, so it cannot use the ASSERT macros, which need a void
    // function. The explicit return below does their work and keeps asString from being
    // dereferenced for a value that is not a string. Callers therefore have to check the result
    // for null.
    EXPECT_TRUE(buffer.isString());
    if (!buffer.isString()) return nullptr;
    EXPECT_TRUE(VerifyBundle(*buffer.asString()));
    auto [decoder, v] = SerializationTool::GetDecoder(*buffer.asString());
    // The version is handed out before the decoder is checked, so a caller receives it even when
    // the result is null.
    if (version) *version = v;
    return decoder ? SerializationTool::GetAttribute(*decoder) : nullptr;
  }

  // Refers to the system owned by the current runtime, so modes and hooks set through it are seen
  // by whatever else uses that runtime.
  BundleSystem& system = runtime::Current().Get<BundleSystem>();
};

TEST_F(BundleWriter, SceneHoldsVersionDataAndRootNodeWithChildrenByName) {
  auto scene = std::make_shared<TreeScene>();
  auto b = std::make_shared<TreeNode>("B");
  auto a = std::make_shared<TreeNode>("A");
  // Bit 62 and bit 0 are both set, which shows that an ordinary layer bit does not bring the node
  // back into the bundle.
  auto ui = std::make_shared<TreeNode>("Gizmo", kEditorUiLayer | 1);
  // The children are deliberately out of alphabetical order with the skipped node in the middle,
  // so a lookup by name cannot succeed by position.
  scene->root->children = {b, ui, a};
  a->visible = false;

  Value version;
  TablePtr data = Decode(system.Serialize(Value(scene)), &version);
  ASSERT_TRUE(data);
  EXPECT_EQ(version, Int(2));
  EXPECT_EQ(data->rawget("__typename"), Value("BundleTreeScene"));
  EXPECT_EQ(data->rawget("__reference_uuid"), Value("id-scene"));
  TablePtr root = data->rawget("RootNode").asTable();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->rawget("Name"), Value("root"));
  TablePtr children = root->rawget("ChildNodes").asTable();
  ASSERT_TRUE(children);
  // The child list itself is an ordinary table entry, and the node types appear one level further
  // down.
  EXPECT_EQ(children->rawget("__typename"), Value("table"));
  ASSERT_TRUE(children->rawget("A").asTable());
  ASSERT_TRUE(children->rawget("B").asTable());
  EXPECT_EQ(children->rawget("A").asTable()->rawget("Visible"), Bool(false));
  EXPECT_FALSE(children->has("Gizmo")) << "the editor UI layer is not written";
  // A named child is stored under its name alone, with no second copy under its index.
  EXPECT_FALSE(children->has(Int(1)));
  EXPECT_EQ(system.CurrentSerializeMode, SerializeMode::Scene);
  // Exactly one, so the walk that starts at the scene's root must not visit a node twice.
  EXPECT_EQ(scene->root->started, 1);
  EXPECT_EQ(a->started, 1) << "the start notification walks the node tree";
}

TEST_F(BundleWriter, ReferencesAreStaticIdsAndReleasedTargetsAreSkipped) {
  auto node = std::make_shared<TreeNode>("holder");
  auto gone = std::make_shared<TreeNode>("gone");
  // The shared pointer still holds the object after the release, so GetTarget returns a handle
  // rather than an absent value. The writer itself has to notice the release and drop the member.
  gone->Release();
  node->target = gone;
  auto t1 = std::make_shared<TreeNode>("t1"), t2 = std::make_shared<TreeNode>("t2"),
       t3 = std::make_shared<TreeNode>("t3");
  node->targets = {t1, t2, t3};

  TablePtr data = Decode(system.Serialize(Value(node), SerializeMode::Prefab));
  ASSERT_TRUE(data);
  EXPECT_EQ(system.CurrentSerializeMode, SerializeMode::Prefab);
  EXPECT_FALSE(data->has("Target")) << "a reference to a released object is not written";
  TablePtr list = data->rawget("Targets").asTable();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->rawget("__typename"), Value("table"));
  // Each reference also records its place in the list: fieldCount is the size of the list and
  // number the position. The second one carries refid "id-t2", fieldCount 3 and number 2.
  for (std::int64_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    TablePtr ref = list->rawget(i).asTable();
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->rawget("__typename"), Value("reference"));
    EXPECT_EQ(ref->rawget("refid"), Value("id-t" + std::to_string(i)));
    EXPECT_EQ(ref->rawget("fieldCount"), Int(3));
    EXPECT_EQ(ref->rawget("number"), Int(i));
    EXPECT_EQ(ref->rawget("parentName"), Value("Targets"));
  }
  // A live single target is its static id.
  node->target = t2;
  data = Decode(system.Serialize(Value(node)));
  ASSERT_TRUE(data);
  TablePtr target = data->rawget("Target").asTable();
  ASSERT_TRUE(target);
  EXPECT_EQ(target->rawget("refid"), Value("id-t2"));
}

// Writes one node in both forms and compares the references, so a change to how one form records
// them has to be made in the other too.
TEST_F(BundleWriter, MemoryTableCarriesTheReferencePlaceAsTheBinaryFormDoes) {
  auto node = std::make_shared<TreeNode>("holder");
  auto t1 = std::make_shared<TreeNode>("t1"), t2 = std::make_shared<TreeNode>("t2"),
       t3 = std::make_shared<TreeNode>("t3");
  node->targets = {t1, t2, t3};
  TablePtr binary = Decode(system.Serialize(Value(node)));
  ASSERT_TRUE(binary);

  TablePtr memory = system.SerializeToMemoryTable(Value(node));
  ASSERT_TRUE(memory);
  // The memory form is a list with a single record. Its attributes table corresponds to what
  // Decode returns for the binary form, while version and typename sit beside it.
  ASSERT_EQ(memory->length(), 1);
  TablePtr top = memory->at(1).asTable();
  ASSERT_TRUE(top);
  EXPECT_EQ(top->rawget("version"), Int(2));
  EXPECT_EQ(top->rawget("typename"), Value("BundleTreeNode"));
  TablePtr attributes = top->rawget("attributes").asTable();
  ASSERT_TRUE(attributes);
  EXPECT_EQ(attributes->rawget("__typename"), Value("BundleTreeNode"));
  TablePtr list = attributes->rawget("Targets").asTable();
  TablePtr binaryList = binary->rawget("Targets").asTable();
  ASSERT_TRUE(list && binaryList);
  for (std::int64_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    TablePtr ref = list->rawget(i).asTable(), expected = binaryList->rawget(i).asTable();
    ASSERT_TRUE(ref && expected);
    // The expected values come from the decoded bundle instead of literals, which ties the two
    // forms to each other.
    for (const char* field : {"__typename", "refid", "fieldName", "fieldCount", "parentName", "number"}) {
      EXPECT_EQ(ref->rawget(field), expected->rawget(field)) << field;
    }
  }
}

TEST_F(BundleWriter, PlainTablesAndPrimitivesKeepTheirKinds) {
  TablePtr table = Table::Make();
  table->rawset("count", Int(3));
  table->rawset("ratio", Num(0.5));
  table->rawset("on", Bool(false));
  table->rawset("empty", Value(""));
  table->rawset("name", Value("n"));
  // Keyed entries do not count towards the sequence, so this value lands at index 1 and is read
  // back from there.
  table->push(Value("first"));
  TablePtr data = Decode(system.Serialize(Value(table)));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->rawget("__typename"), Value("table"));
  EXPECT_TRUE(data->rawget("count").isNumber()) << "every number is stored as a double";
  // The integer 3 comes back as the double 3.0, so a reader cannot tell which numbers were
  // integers before writing.
  EXPECT_EQ(data->rawget("count"), Num(3));
  EXPECT_EQ(data->rawget("ratio"), Num(0.5));
  // A false flag is written like any other value, so it can be told apart from a missing key.
  EXPECT_EQ(data->rawget("on"), Bool(false));
  EXPECT_FALSE(data->has("empty"));
  EXPECT_EQ(data->rawget(Int(1)), Value("first"));
}

TEST_F(BundleWriter, ScriptObjectsWriteTheirMembersInOrder) {
  ClassPtr cls = Extend(ObjectClass(), "BundleScript");
  // This is the class's own member list, and the writer takes the names to write from it.
  // "unexported" is set on the object but not listed, and "missing" is listed but not set, so
  // neither reaches the bundle.
  TablePtr names = cls->rawget("__members").asTable();
  for (const char* m : {"speed", "label", "inner", "missing"}) names->push(Value(m));
  ClassPtr innerCls = Extend(ObjectClass(), "BundleInner");
  // The inner class deliberately lists "speed" as well. The outer object must keep 2 and the inner
  // one 9, which would fail if nested members were collected into one shared table.
  innerCls->rawget("__members").asTable()->push(Value("speed"));

  TablePtr object = Construct(cls);
  SetStaticID(*object, Value("id-script"));
  object->rawset("speed", Num(2));
  object->rawset("label", Value("fast"));
  object->rawset("unexported", Value("no"));
  TablePtr inner = Construct(innerCls);
  inner->rawset("speed", Num(9));
  object->rawset("inner", Value(inner));

  TablePtr data = Decode(system.Serialize(Value(object)));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->rawget("__typename"), GetTypeName(Value(object)));
  EXPECT_EQ(data->rawget("__reference_uuid"), Value("id-script"));
  EXPECT_EQ(data->rawget("speed"), Num(2));
  EXPECT_EQ(data->rawget("label"), Value("fast"));
  EXPECT_FALSE(data->has("unexported"));
  EXPECT_FALSE(data->has("missing"));
  TablePtr innerMap = data->rawget("inner").asTable();
  ASSERT_TRUE(innerMap);
  EXPECT_EQ(innerMap->rawget("speed"), Num(9)) << "a nested object with the same member names keeps its own";
}

TEST_F(BundleWriter, ValuesThatContainThemselvesAreCutAndLogged) {
  TablePtr table = Table::Make();
  // The table now holds itself. The writer must drop this one entry and carry on, so "kept" still
  // arrives.
  table->rawset("self", Value(table));
  table->rawset("kept", Value("yes"));
  // The capture has to exist before Serialize runs, because the error is logged during the write.
  corelib::LogCapture log;
  TablePtr data = Decode(system.Serialize(Value(table)));
  ASSERT_TRUE(data);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "contains itself"));
  EXPECT_EQ(data->rawget("kept"), Value("yes"));
  EXPECT_FALSE(data->has("self"));
  table->rawset("self", Value());  // let the cycle go
}

TEST_F(BundleWriter, TypeWritersAndFieldWritersReplaceTheDefaultEntries) {
  const std::string field = "Mask";
  // A field writer is chosen by the key and returns a type name together with the value to store,
  // so 8 under "Mask" becomes the string "mask:8". It dereferences asInteger, so the field must
  // hold an integer.
  system.OnSerialize(field, [](const Value& v) {
    return std::pair<Value, Value>(Value("string"), Value("mask:" + std::to_string(*v.asInteger())));
  });
  TablePtr table = Table::Make();
  table->rawset(field, Int(8));
  TablePtr data = Decode(system.Serialize(Value(table)));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->rawget(field), Value("mask:8"));

  auto node = std::make_shared<TreeScene>();
  // The scene type is written by its own writer from here on in this process; use a fresh holder.
  TablePtr holder = Table::Make();
  holder->rawset("thing", Value(node));
  // Registering a name twice throws, so the flag keeps a repeated run in the same process from
  // trying again.
  static bool registered = false;
  if (!registered) {
    // The writer returns a finished entry that replaces the default one, including its type name.
    // A member is itself an entry, so "custom" is wrapped with its own type before it is added.
    // This is why "thing" decodes as "Custom" and not as a scene.
    system.RegisterSerialization("BundleTreeScene", [](const Value&, const Value&) {
      TablePtr entry = MakeInfoEntry("Custom");
      EntryMembers(entry)->rawset("kind", Value(MakeInfoEntry("string", Value("custom"))));
      return Value(entry);
    });
    registered = true;
  }
  data = Decode(system.Serialize(Value(holder)));
  ASSERT_TRUE(data);
  TablePtr thing = data->rawget("thing").asTable();
  ASSERT_TRUE(thing);
  EXPECT_EQ(thing->rawget("__typename"), Value("Custom"));
  EXPECT_EQ(thing->rawget("kind"), Value("custom"));
}

TEST(BundleSystem, RegistriesTakeEachNameOnceAndFallBackToDefault) {
  auto& system = runtime::Current().Get<BundleSystem>();
  const std::string name = "Reader";
  system.RegisterDeserialization(name, [](const Values&) { return Value("own"); });
  EXPECT_THROW(system.RegisterDeserialization(name, [](const Values&) { return Value(); }), Error);
  // The name is taken among the readers but free in this registry, so it is the empty hook that is
  // refused.
  EXPECT_THROW(system.OnSerializeStarted(name, {}), Error);
  const std::string finish = "Finish";
  system.OnSerializeFinished(finish, [](const Value&, const Value&) {});
  EXPECT_THROW(system.OnSerializeFinished(finish, [](const Value&, const Value&) {}), Error);
  EXPECT_TRUE(system.FindSerializeFinished(finish));

  // The lookup comes first because a reader may already be registered under "Default", and a
  // second registration would throw.
  if (!system.GetDeserializationCallback(Value("Default"))) {
    system.RegisterDeserialization("Default", [](const Values&) { return Value("default"); });
  }
  const Reader* own = system.GetDeserializationCallback(Value(name));
  ASSERT_TRUE(own);
  EXPECT_EQ((*own)({}), Value("own"));
  const Reader* fallback = system.GetDeserializationCallback(Value("Unregistered"));
  ASSERT_TRUE(fallback);
  // Comparing pointers shows that both lookups reach the same stored reader, not merely two that
  // return equal values. An absent name takes the same path.
  EXPECT_EQ(fallback, system.GetDeserializationCallback(Value("Default")));
  EXPECT_EQ(fallback, system.GetDeserializationCallback(Value()));
}

TEST(BundleSystem, EveryRegistryRefusesASecondHookForOneName) {
  auto& system = runtime::Current().Get<BundleSystem>();
  const ComponentHook hook = [](const Value&, const Value&) {};
  // The registries take hooks with different signatures, so each case hides its own behind two
  // functions that need just a name. One loop can then check them alike, and a new registry needs
  // one more case.
  struct Case {
    const char* registry;
    std::function<void(const std::string&)> add;
    std::function<bool(const std::string&)> has;
  };
  const Case cases[] = {
      {"type writer",
       [&](const std::string& n) {
         system.RegisterSerialization(n, [](const Value&, const Value&) { return Value(); });
       },
       [&](const std::string& n) { return system.FindTypeWriter(n) != nullptr; }},
      {"field writer",
       [&](const std::string& n) {
         system.OnSerialize(n, [](const Value&) { return std::pair<Value, Value>(); });
       },
       [&](const std::string& n) { return system.FindFieldWriter(n) != nullptr; }},
      {"reader",
       [&](const std::string& n) {
         system.RegisterDeserialization(n, [](const Values&) { return Value(); });
       },
       [&](const std::string& n) {
         // An unknown name falls back to the default reader, so a null check would not show
         // whether it is registered. The lookup for an absent value gives that fallback, and a
         // registered name must differ from it.
         return system.GetDeserializationCallback(Value(n)) != system.GetDeserializationCallback(Value());
       }},
      {"member filler",
       [&](const std::string& n) {
         system.OnDeserialize(n, [](const Value&, const Value&, const Value&) {});
       },
       [&](const std::string& n) { return system.FindMemberFiller(n) != nullptr; }},
      {"child creator",
       [&](const std::string& n) {
         system.OnDeserializeInit(n, [](const Value&, const Value&, const Value&) { return Value(); });
       },
       [&](const std::string& n) { return system.FindChildCreator(n) != nullptr; }},
      {"write start", [&](const std::string& n) { system.OnSerializeStarted(n, hook); },
       [&](const std::string& n) { return system.FindSerializeStarted(n) != nullptr; }},
      {"write finish", [&](const std::string& n) { system.OnSerializeFinished(n, hook); },
       [&](const std::string& n) { return system.FindSerializeFinished(n) != nullptr; }},
      {"read finish", [&](const std::string& n) { system.OnDeserializeFinished(n, hook); },
       [&](const std::string& n) { return system.FindDeserializeFinished(n) != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.registry);
    const std::string name = "Twice";
    // Earlier rounds have already added this name to other registries, so finding it free here
    // also shows that the registries are separate.
    EXPECT_FALSE(c.has(name));
    c.add(name);
    EXPECT_TRUE(c.has(name));
    EXPECT_THROW(c.add(name), Error);
    // Each registry is its own: the same name is free in the others.
    const std::string other = std::string("Once beside ") + c.registry;
    // The name contains the registry of the current round, for example "Once beside reader", so it
    // is new in every round. A fixed name would throw from the second round on.
    for (const Case& d : cases) EXPECT_NO_THROW(d.add(other)) << d.registry;
  }
}

TEST_F(BundleWriter, LibraryFunctionsAreWrittenWithoutNotificationsOrAChangeOfMode) {
  ClassPtr cls = Extend(ObjectClass(), "BundleLibFunction");
  cls->rawget("__members").asTable()->push(Value("graph"));
  TablePtr library = Construct(cls);
  SetStaticID(*library, Value("id-library"));
  library->rawset("graph", Value("nodes"));
  auto node = std::make_shared<TreeNode>("unrelated");
  // The hook returns this node for whatever value it is given, so a notification sent by mistake
  // would raise its counter from 0 to 1. It captures the pointer by value and so keeps the node
  // alive until the hook is replaced.
  system.Trees().rootNodeOf = [node](const Value&) { return Value(node); };
  // The mode set here differs from the one passed below, otherwise an ignored argument would look
  // the same as an applied one.
  system.CurrentSerializeMode = SerializeMode::Prefab;

  Value version;
  TablePtr data = Decode(system.SerialzeLibFunction(Value(library), SerializeMode::Scene), &version);
  ASSERT_TRUE(data);
  EXPECT_EQ(version, Int(2));
  EXPECT_EQ(data->rawget("__typename"), GetTypeName(Value(library)));
  EXPECT_EQ(data->rawget("__reference_uuid"), Value("id-library"));
  EXPECT_EQ(data->rawget("graph"), Value("nodes"));
  EXPECT_EQ(system.CurrentSerializeMode, SerializeMode::Prefab) << "the mode is ignored";
  EXPECT_EQ(node->started, 0) << "no write notification is sent";
  // Put back by hand, because SetUp restores the tree hooks but not the mode.
  system.CurrentSerializeMode = SerializeMode::Scene;
}

// Reads the fields from the runtime's system rather than from a new one, so a test that changes
// one of them must restore it. CurrentSerializeMode is not checked, since other tests here set it.
TEST(BundleSystem, FieldsStartAsDocumented) {
  auto& system = runtime::Current().Get<BundleSystem>();
  EXPECT_EQ(BundleSystem::Version, 2);
  // The numbers are checked as well as the names, so reordering the enumerators fails here.
  EXPECT_EQ(static_cast<int>(SerializeMode::Prefab), 1);
  EXPECT_EQ(static_cast<int>(SerializeMode::Scene), 2);
  EXPECT_EQ(system.CurrentDeserializeMode, DeserializeMode::Prefab);
  EXPECT_TRUE(system.SerializeByPrefab);
  EXPECT_FALSE(system.SkipRootNodeForScene);
  EXPECT_FALSE(system.isPreView);
  // The map must exist from the start, as it is dereferenced without a check; empty does not mean
  // null.
  EXPECT_TRUE(system.PrefabChangeIDMap->empty());
}

TEST(BundleSystem, AnAbsentRootWritesAnEmptyRoot) {
  corelib::LogCapture log;
  // Writing an absent root still returns a string. The failure shows up on reading, where the
  // decoder is null, the version is absent and the error is logged, so a caller cannot detect it
  // from the type of the buffer.
  Value buffer = runtime::Current().Get<BundleSystem>().Serialize(Value());
  ASSERT_TRUE(buffer.isString());
  auto [decoder, version] = SerializationTool::GetDecoder(*buffer.asString());
  EXPECT_FALSE(decoder);
  EXPECT_TRUE(version.isAbsent());
  EXPECT_TRUE(log.Contains("Flatbuffer deserializer: Invalid buffer"));
}

}  // namespace
}  // namespace glimmora::core::bundle
