/*
 * Feeds hand-built stored records to the bundle reader and checks the blueprints, nodes, functions
 * and libraries that come out. The fixture passes one load record to its reads. The "blueprint"
 * field of that record names the graph being read, so nodes are made for the right graph, and its
 * earlier value must return afterwards, even when the load throws. Nested objects run their
 * _OnDeserialize hooks before the objects that hold them. A node finds its class either by a plain
 * path or by a template and spec data, which are resolved in the graph's own context.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "blueprint/graph/any_type_node.h"
#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/graph_fixture.h"
#include "blueprint/members/blue_scene.h"
#include "blueprint/reading/blueprint_reading.h"
#include "blueprint/variable/variable_nodes.h"
#include "bundle_loading/deserialization.h"
#include "bundle_loading/install.h"
#include "bundle_loading/load_record.h"
#include "core/members/member_register.h"
#include "runtime/runtime.h"
#include "value/error.h"

namespace glimmora::blueprint {
namespace {

using value::Int;
using value::Value;
using Fields = std::initializer_list<std::pair<Value, Value>>;

// A stored record of a type name.
Value Rec(std::string_view type, Fields fields = {}) {
  // "__typename" tells the reader what to make of the record, with "table" for plain tables. The
  // fields are written after it, so a field with the same key would replace it.
  value::TablePtr record = value::Table::Make();
  record->rawset("__typename", Value(type));
  for (const auto& [key, value] : fields) record->rawset(key, value);
  return Value(record);
}

// A stored node of a class path, with its uid.
Value NodeRec(std::string_view path, std::int64_t uid, Fields more = {}) {
  // The path and uid are written after the extra fields and win over them. Tests store the record
  // under its uid as the list key, because NodeAt looks nodes up by that key.
  Value node = Rec("BlueNode", more);
  node.asTable()->rawset("luaPath", Value(path));
  node.asTable()->rawset("uid", Int(uid));
  return node;
}

// Records the order in which stored nodes finish reading, in their graph's "order" member.
class OrderNode : public BlueDynamicNode {
 public:
  void _OnDeserialize() override {
    // The base hook runs first, so the checks below see the node as the base class leaves it.
    BlueDynamicNode::_OnDeserialize();
    value::TablePtr info = inputsInfo ? inputsInfo->rawget(1).asTable() : nullptr;
    auto pinInfo = std::dynamic_pointer_cast<BluePinInfo>(info);
    // A pin info whose own hook has not run yet would still have an absent type, so a type present
    // here shows that the pin was finished before its node.
    pinTypeReadFirst = pinInfo && !pinInfo->GetRtti().isAbsent();
    // The member is a counter kept on the graph: absent counts as 0, so the first node writes 1
    // and the second 2.
    if (auto graph = GetGraph())
      graph->rawset("order", Int(graph->rawget("order").asInteger().value_or(0) + 1));
  }
  // Stays false for a node stored without input infos, so it means something only for a node that
  // has one.
  bool pinTypeReadFirst = false;
};

class Readers : public testing::GraphTest {
 protected:
  // Both node classes must be known before a read, because the reader looks them up by path. The
  // one declared as "plain" is stored in the records as "tests.nodes.plain".
  Readers() {
    BlueNodeClassPtr order = BlueNodeClass::Define<OrderNode>(std::nullopt, BlueDynamicNode::BaseRecord());
    rt->Get<BlueNodeClasses>().Register("tests.nodes.order", order);
    Declare("plain",
            [](BlueNodeClass& k) { k.RegisterInput(1, Value(core::types::ScriptTypes().AnyType), "in"); });
    record = bundle_loading::MakeLoadRecord();
  }
  // Every read in a test gets the same node table and load record, so a field left wrong by one
  // read would show in the next.
  Value Read(const Value& stored) {
    return bundle_loading::ReadRecord(stored, {}, {}, {}, Value(nodes), Value(record), {});
  }
  // Gives null when the reader returned something other than a blueprint, which the tests catch
  // with ASSERT_TRUE.
  std::shared_ptr<BluePrint> ReadBlueprint(Fields fields) {
    return std::dynamic_pointer_cast<BluePrint>(Read(Rec("BluePrint", fields)).asTable());
  }
  // A read node by its uid, from the graph's node map (the lookup map is built when the graph wakes).
  static BlueNodePtr NodeAt(const std::shared_ptr<BluePrint>& graph, std::int64_t uid) {
    // An unknown uid ends as a null pointer, since an absent value has no table to cast. The test
    // of left-out nodes relies on that.
    return std::dynamic_pointer_cast<BlueNode>(graph->GetBlueNodeList()->rawget(uid).asTable());
  }
  // Takes the first table entry whatever its key, so a test need not know under which key the
  // reader stored it. The maps given to it hold one such entry, so iteration order does not
  // matter.
  static value::TablePtr FirstOf(const value::TablePtr& map) {
    for (const auto& [key, value] : *map)
      if (value.isTable()) return value.asTable();
    return nullptr;
  }

  value::TablePtr record, nodes = value::Table::Make();
};

TEST_F(Readers, LinkRecordsOfAVersionlessBlueprintAreMigrated) {
  // No "_version" is stored, and that is what marks the link records as the old form with text
  // keys.
  auto bp = ReadBlueprint(
      {{Value("bluePrintLinkList"), Rec("table", {{Int(5), Rec("table", {{Value("startPinUid"), Int(2)},
                                                                         {Value("endPinUid"), Int(3)},
                                                                         {Value("uid"), Int(5)}})}})}});
  ASSERT_TRUE(bp);
  value::TablePtr link = FirstOf(bp->GetLinkList());
  ASSERT_TRUE(link);
  // The values 2, 3 and 5 must move unchanged from the text keys to the LINK_ keys, and the text
  // keys must be gone afterwards.
  EXPECT_EQ(link->rawget(blueprint_defined::LINK_START), Int(2));
  EXPECT_EQ(link->rawget(blueprint_defined::LINK_END), Int(3));
  EXPECT_EQ(link->rawget(blueprint_defined::LINK_UID), Int(5));
  for (const char* old : {"startPinUid", "endPinUid", "uid"})
    EXPECT_TRUE(link->rawget(old).isAbsent()) << old;
  // The migrated blueprint carries version 1, the version that makes a later read leave its links
  // alone.
  EXPECT_EQ(bp->_version, Int(1));
}

TEST_F(Readers, AVersionedBlueprintKeepsItsLinkRecords) {
  // The link has the old text key, but the stored version 1 decides: nothing is renamed and no
  // LINK_START is added.
  auto bp = ReadBlueprint({{Value("_version"), Int(1)},
                           {Value("bluePrintLinkList"),
                            Rec("table", {{Int(5), Rec("table", {{Value("startPinUid"), Int(2)}})}})}});
  ASSERT_TRUE(bp);
  value::TablePtr link = FirstOf(bp->GetLinkList());
  EXPECT_EQ(link->rawget("startPinUid"), Int(2));
  EXPECT_TRUE(link->rawget(blueprint_defined::LINK_START).isAbsent());
  auto bare = ReadBlueprint({});
  EXPECT_EQ(bare->_version, BluePrint::Make()->_version) << "no links, no version: as a new blueprint";
}

TEST_F(Readers, TheLazySetUpRunsOncePerRuntime) {
  ReadBlueprint({});
  ReadBlueprint({});
  // The creator is also called directly, without a read around it, so the set-up has three
  // occasions to run and may log its line once.
  BlueCompDeserializeInit({}, Value("BluePrint"), Value(blueprint_defined::BlueprintInstanceKey));
  EXPECT_EQ(log.Count("LazyInitialization Blue Component"), 1u);
}

TEST_F(Readers, NodesAreMadeForTheCurrentGraphAndTheFieldIsPutBack) {
  const Value outer = Value("outer load");
  // The field already holds a value, as it would inside an enclosing load, so the test can tell
  // putting it back from clearing it.
  record->rawset("blueprint", outer);
  auto bp = ReadBlueprint(
      {{Value("_UID"), Int(9)},
       {Value("bluePrintNodeList"), Rec("table", {{Int(4), NodeRec("tests.nodes.plain", 4)}})}});
  ASSERT_TRUE(bp);
  EXPECT_EQ(record->rawget("blueprint"), outer);
  BlueNodePtr node = NodeAt(bp, 4);
  ASSERT_TRUE(node);
  EXPECT_EQ(node->GetGraph(), bp);
  EXPECT_EQ(node->luaPath, Value("tests.nodes.plain"));
  EXPECT_EQ(bp->_UID, 9) << "the stored counter wins over the uids the read nodes took";
}

TEST_F(Readers, ANodeWithoutAUsableLocationStopsTheLoadAndTheFieldIsPutBack) {
  record->rawset("blueprint", Value("outer"));
  // An absent location and a number each have their own message. Text and records are the two
  // forms the other tests read successfully.
  const std::pair<Value, const char*> cases[] = {
      {Value(), "[_InstantiationBlueNode] location is empty"},
      {Int(7), "[_InstantiationBlueNode][Fatal] location is confused?"}};
  for (const auto& [location, message] : cases) {
    Value node = Rec("BlueNode", {{Value("luaPath"), location}});
    try {
      ReadBlueprint({{Value("bluePrintNodeList"), Rec("table", {{Int(1), node}})}});
      // Reached when the read did not throw. Without it a load that accepted the bad location
      // would pass unnoticed.
      ADD_FAILURE() << message;
    } catch (const value::Error& e) {
      EXPECT_STREQ(e.what(), message);
    }
    // Checked after each throw, because the next case starts from the same load record.
    EXPECT_EQ(record->rawget("blueprint"), Value("outer"));
  }
}

TEST_F(Readers, ANodeOfAPathWithoutClassIsLeftOutWithALoggedErrorAndTheRestIsRead) {
  record->rawset("blueprint", Value("outer"));
  // Node 3 names a path without a class and node 4 a good one. The bad node comes first in the
  // list, so the test shows that reading goes on after it.
  auto bp = ReadBlueprint(
      {{Value("bluePrintNodeList"),
        Rec("table", {{Int(3), Rec("BlueNode", {{Value("luaPath"), Value("tests.nodes.none")}})},
                      {Int(4), NodeRec("tests.nodes.plain", 4)}})}});
  ASSERT_TRUE(bp);
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error,
                   "[_InstantiationBlueNode] no node class at tests.nodes.none, the node is left out"));
  EXPECT_FALSE(NodeAt(bp, 3));
  ASSERT_TRUE(NodeAt(bp, 4));
  EXPECT_EQ(NodeAt(bp, 4)->luaPath, Value("tests.nodes.plain"));
  EXPECT_EQ(record->rawget("blueprint"), Value("outer"));
}

TEST_F(Readers, SpecialisedNodesOfOneGraphShareAClassWithoutTheDoubleUnderscoreKeys) {
  auto spec = [] {
    // Every call builds new tables, so the nodes can share a class only because the contents of
    // their spec data match, not because they hold the same table.
    return Rec("table",
               {{Value(blueprint_defined::RefVarName), Value("V_speed")}, {Value("__hint"), Int(1)}});
  };
  auto location = [&] {
    return Rec("BlueNode", {{Value(blueprint_defined::BaseClass), Value("bluecore.variable.getvariable")},
                            {Value(blueprint_defined::SpecData), spec()}});
  };
  // The graph needs this variable in its list, since the spec data of both nodes refers to
  // "V_speed".
  Value variable = Rec("BlueVariableInfo", {{Value("name"), Value("V_speed")},
                                            {Value("var_name"), Value("V_speed")},
                                            {Value("base_rtti_name"), Value("FloatType")},
                                            {Value("is_array"), value::Bool(false)}});
  auto read = [&] {
    return ReadBlueprint(
        {{Value("bluePrintVariableList"), Rec("table", {{Int(1), variable}})},
         {Value("bluePrintNodeList"),
          Rec("table",
              {{Int(1), Rec("BlueNode", {{Value("luaPath"), location()}, {Value("uid"), Int(1)}})},
               {Int(2), Rec("BlueNode", {{Value("luaPath"), location()}, {Value("uid"), Int(2)}})}})}});
  };
  // The same stored data is read twice into two graphs. Classes are compared by address: equal
  // within one graph, different between the two, as each graph's context keeps its own.
  auto first = read(), second = read();
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(NodeAt(first, 1) && NodeAt(first, 2));
  EXPECT_EQ(&NodeAt(first, 1)->cls(), &NodeAt(first, 2)->cls());
  EXPECT_NE(&NodeAt(first, 1)->cls(), &NodeAt(second, 1)->cls()) << "another graph, another class";
  // This key lacks "__hint", yet it finds the class the nodes got. The hint was therefore dropped
  // before the class was registered, and a spec with another hint would lead to the same class.
  value::TablePtr clean = value::Table::Make();
  clean->rawset(blueprint_defined::RefVarName, Value("V_speed"));
  EXPECT_EQ(first->GetContext()->GetNodeClass("bluecore.variable.getvariable", *clean).get(),
            &NodeAt(first, 1)->cls());
  EXPECT_TRUE(NodeAt(first, 1)->luaPath.isTable()) << "the node holds its class's record again";
}

TEST_F(Readers, AVariableNodeStoredBesideAnEmptyClassRecordFindsItsClass) {
  Value variable = Rec("BlueVariableInfo", {{Value("name"), Value("V_speed")},
                                            {Value("var_name"), Value("V_speed")},
                                            {Value("base_rtti_name"), Value("FloatType")},
                                            {Value("is_array"), value::Bool(false)}});
  auto spec = [] {
    return Rec("table",
               {{Value(blueprint_defined::RefVarName), Value("V_speed")}, {Value("__hint"), Int(1)}});
  };
  // The stored form: the template and spec data are the node's, its luaPath an empty class record.
  auto stored = [&](std::string_view path, std::int64_t uid) {
    // Unlike the test above, the template and spec data lie beside luaPath, and the record inside
    // luaPath is empty. The reader has to fall back to the node's own fields.
    return Rec("BlueNode", {{Value("luaPath"), Rec("BlueNode")},
                            {Value("uid"), Int(uid)},
                            {Value(blueprint_defined::SpecData), spec()},
                            {Value(blueprint_defined::BaseClass), Value(path)}});
  };
  auto bp = ReadBlueprint(
      {{Value("bluePrintVariableList"), Rec("table", {{Int(1), variable}})},
       {Value("bluePrintNodeList"), Rec("table", {{Int(1), stored("bluecore.variable.getvariable", 1)},
                                                  {Int(2), stored("bluecore.variable.getvariable", 2)},
                                                  {Int(3), stored("bluecore.variable.setvariable", 3)}})}});
  ASSERT_TRUE(bp);
  // Two getters and one setter of the same variable: the getters must share a class, while the
  // setter gets its own because its template differs, though the spec data is equal.
  BlueNodePtr get = NodeAt(bp, 1), again = NodeAt(bp, 2), set = NodeAt(bp, 3);
  ASSERT_TRUE(get && again && set);
  value::TablePtr clean = value::Table::Make();
  clean->rawset(blueprint_defined::RefVarName, Value("V_speed"));
  EXPECT_EQ(bp->GetContext()->GetNodeClass("bluecore.variable.getvariable", *clean).get(), &get->cls());
  EXPECT_EQ(bp->GetContext()->GetNodeClass("bluecore.variable.setvariable", *clean).get(), &set->cls());
  EXPECT_EQ(&again->cls(), &get->cls());
  for (const BlueNodePtr& node : {get, set}) {
    // The cast is unchecked and relies on the two lookups above, which show that both nodes have
    // the class of a variable template.
    const auto& cls = static_cast<const VariableNodeClass&>(node->cls());
    EXPECT_EQ(node->luaPath, Value(cls.record())) << "the node holds its class again";
    EXPECT_EQ(node->rawget(blueprint_defined::SpecData), Value(cls.GetSpecData())) << "the class's spec data";
    EXPECT_EQ(node->rawget(blueprint_defined::BaseClass), Value(cls.GetTemplateClass()));
  }
  // The pins are looked at after the graph has woken. The getter then has one data output, whose
  // FloatType goes back to base_rtti_name in the stored variable.
  bp->_AwakeProcess();
  const PinInfoMap& outputs = get->cls().Pins(blueprint_defined::PIN_DATA_OUTPUT);
  ASSERT_EQ(outputs.size(), 1u);
  EXPECT_EQ(outputs.begin()->second->rtti, Value(c.FloatType)) << "the pins come from the variable";
}

TEST_F(Readers, ASpecialisedNodeWhoseRecordsNameNoTemplateStopsTheLoad) {
  // The first record has no template in either place. The second has one beside luaPath, but it is
  // the number 3, which must count as no name at all.
  const std::pair<const char*, Value> cases[] = {
      {"no template anywhere", Rec("BlueNode", {{Value("luaPath"), Rec("BlueNode")}})},
      {"a template that is no text", Rec("BlueNode", {{Value("luaPath"), Rec("BlueNode")},
                                                      {Value(blueprint_defined::BaseClass), Int(3)}})}};
  for (const auto& [what, node] : cases) {
    SCOPED_TRACE(what);
    // Set anew for each case, so every throw has to put back a value of its own.
    record->rawset("blueprint", Value("outer"));
    EXPECT_EQ(testing::ErrorOf([&] {
                ReadBlueprint({{Value("bluePrintNodeList"), Rec("table", {{Int(1), node}})}});
              }),
              "[_InstantiationBlueNode] the specialised class names no template");
    EXPECT_EQ(record->rawget("blueprint"), Value("outer"));
  }
}

TEST_F(Readers, ObsoleteDetectionTypesReadAsAbsent) {
  // The pin has an obsolete type as its literal and an ordinary argId beside it. Only the literal
  // may be lost: the pin, its argId 1 and the node itself are still read.
  Value pin = Rec("table", {{Value("literal"), Rec("Face106Type")}, {Value("argId"), Int(1)}});
  auto bp = ReadBlueprint(
      {{Value("bluePrintNodeList"),
        Rec("table", {{Int(1), NodeRec("tests.nodes.plain", 1,
                                       {{Value("inputs"), Rec("table", {{Int(1), pin}})}})}})}});
  ASSERT_TRUE(bp);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "Face106Type not support as literal or default"));
  value::TablePtr read = NodeAt(bp, 1)->inputs->rawget(1).asTable();
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->rawget("literal").isAbsent());
  EXPECT_EQ(read->rawget("argId"), Int(1));
}

TEST_F(Readers, NestedObjectsFinishReadingBeforeTheirOwners) {
  auto& makers = rt->Get<GraphMakers>();
  std::vector<Value> owners;
  // The reader calls this for each function it meets. Keeping the owners in call order lets the
  // test tell the blueprint's function from the library's.
  makers.function = [&](const Value& owner) {
    owners.push_back(owner);
    return Value(BluePrint::Make());
  };
  value::ClassPtr library = core::Extend(core::ObjectClass(), "TestLibrary");
  // "fn" is registered as a member of the library class, the one in which the stored function is
  // to arrive.
  core::MemberRegister(library, "fn");
  // Stays empty when the library's hook never runs or finds no function, so the comparison with 2
  // fails in those cases too.
  std::optional<std::int64_t> nodesDoneAtLibrary;
  library->def("_OnDeserialize", [&](const value::Values& args) -> value::Values {
    value::TablePtr self = value::Arg(args, 0).asTable();
    auto function = std::dynamic_pointer_cast<BluePrint>(self->rawget("fn").asTable());
    // Copies the counter the order nodes kept on the function's graph. Two nodes in the body give
    // 2, while a hook that ran too early would see less or nothing.
    nodesDoneAtLibrary = function ? function->rawget("order").asInteger() : std::nullopt;
    return {};
  });
  makers.library = [&] { return Value(core::Construct(library)); };
  Value pinInfo = Rec("BluePinInfo", {{Value("pinType"), Int(blueprint_defined::PIN_DATA_INPUT)},
                                      {Value("argId"), Int(1)},
                                      {Value("baseRttiName"), Value("FloatType")},
                                      {Value("isArray"), value::Bool(false)}});
  // Only node 1 has an input info, so it is the one whose pinTypeReadFirst is checked. Both
  // functions are stored with this same body.
  Value body =
      Rec("table",
          {{Int(1), NodeRec("tests.nodes.order", 1,
                            {{Value(blueprint_defined::INPUTS_INFO), Rec("table", {{Int(1), pinInfo}})}})},
           {Int(2), NodeRec("tests.nodes.order", 2)}});
  Value fn = Rec("BlueFunction", {{Value("bluePrintNodeList"), body}});
  // One function lies in the blueprint's function list, the other inside a library, so a single
  // read covers both kinds of owner.
  auto bp = ReadBlueprint(
      {{Value("blueFunctionList"), Rec("table", {{Int(1), fn}})},
       {Value("lib"),
        Rec("BlueFtnLib", {{Value("fn"), Rec("BlueFunction", {{Value("bluePrintNodeList"), body}})}})}});
  ASSERT_TRUE(bp);
  ASSERT_EQ(owners.size(), 2u);
  // Depends on the blueprint's function list being read before "lib", which makes the blueprint's
  // function the first entry.
  EXPECT_EQ(owners[0], Value(bp)) << "a function of a blueprint is owned by it";
  EXPECT_TRUE(owners[1].isAbsent()) << "a function of a library has no owner";
  EXPECT_EQ(nodesDoneAtLibrary, 2) << "the library's own hook ran after its function's nodes";
  auto function = std::dynamic_pointer_cast<BluePrint>(FirstOf(bp->blueFunctionList));
  ASSERT_TRUE(function);
  auto first = std::dynamic_pointer_cast<OrderNode>(NodeAt(function, 1));
  ASSERT_TRUE(first);
  // While the body is read, the current graph must be the function. Otherwise its nodes would
  // belong to the blueprint around it.
  EXPECT_EQ(first->GetGraph(), function) << "a function's body belongs to the function";
  EXPECT_TRUE(first->pinTypeReadFirst) << "pin infos finish before their node";
}

TEST_F(Readers, TheChildCreatorMakesBlueprintsAndDropsUnknownTypes) {
  EXPECT_TRUE(std::dynamic_pointer_cast<BluePrint>(
      BlueCompDeserializeInit({}, Value("BluePrint"), Value(blueprint_defined::BlueprintInstanceKey))
          .asTable()));
  // An unknown type under the blueprint key gives an absent value and a warning, not an exception.
  EXPECT_TRUE(BlueCompDeserializeInit({}, Value("Mystery"), Value(blueprint_defined::BlueprintInstanceKey))
                  .isAbsent());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "BlueCompDeserializeInit typename not found Mystery"));
  EXPECT_TRUE(std::dynamic_pointer_cast<BlueScene>(
      BlueCompDeserializeInit({}, Value("BlueScene"), Value(blueprint_defined::SceneInstanceKey)).asTable()))
      << "the scene blueprint kind is installed";
  // With the editor flag on and a path that is none of the known keys, the type name decides:
  // "Odd[1]" gives a table, while plain "Odd" throws.
  SetEditor(true);
  EXPECT_TRUE(BlueCompDeserializeInit({}, Value("Odd[1]"), Value("comm:elsewhere")).isTable());
  try {
    BlueCompDeserializeInit({}, Value("Odd"), Value("comm:elsewhere"));
    ADD_FAILURE();
  } catch (const value::Error& e) {
    // The message joins the type name and the path with nothing between them, so "Odd" and
    // "comm:elsewhere" run together.
    EXPECT_STREQ(e.what(), "BlueCompDeserializeInit path error:Oddcomm:elsewhere");
  }
  // Not reached if an exception of another type leaves the block above, since the flag is put back
  // by a plain call.
  SetEditor(false);
}

}  // namespace
}  // namespace glimmora::blueprint
