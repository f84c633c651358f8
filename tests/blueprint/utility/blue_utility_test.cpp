/*
 * Checks the BlueUtility helpers for pins, array types, literals, script instances and the node
 * catalogue, mostly on small hand-built tables that hold just the fields a helper reads. Tests
 * that need script types, the log or the editor flag use the BlueprintTest fixture; the others run
 * without it. The catalogue is a tree of nested tables: folders hold sub-folders, and a folder's
 * input or output branch maps a type name to a list of node entries. Filing and removing both
 * change that tree in place.
 */
#include <gtest/gtest.h>

#include "blueprint/core/type_queries.h"
#include "blueprint/support/blueprint_fixture.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_defined/bluedefined.h"
#include "core/types/type_tests.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using testing::BlueprintTest;
using value::Value;

// Only pinType is set, so the predicates have to decide from that field alone.
value::TablePtr Pin(std::int64_t pinType) {
  value::TablePtr pin = value::Table::Make();
  pin->rawset("pinType", value::Int(pinType));
  return pin;
}

TEST(BlueUtilityPins, PinTypesAreNamed) {
  // The text "1" is not converted to a number, and an absent type is accepted as input; both give
  // "n/a", like the numbers 0 and 5.
  const std::vector<std::pair<Value, std::string>> cases = {
      {value::Int(blueprint_defined::PIN_DATA_INPUT), "dat_in"},
      {value::Int(blueprint_defined::PIN_DATA_OUTPUT), "dat_out"},
      {value::Int(blueprint_defined::PIN_EXEC_INPUT), "exe_in"},
      {value::Int(blueprint_defined::PIN_EXEC_OUTPUT), "exe_out"},
      {value::Int(0), "n/a"},
      {value::Int(5), "n/a"},
      {Value("1"), "n/a"},
      {Value(), "n/a"}};
  for (const auto& [type, name] : cases)
    EXPECT_EQ(BlueUtility::PinTypeToString(type), name) << value::ToText(type);
}

TEST(BlueUtilityPins, PredicatesFollowKindAndDirection) {
  struct Case {
    std::int64_t type;
    bool data, exec, input, output;
  };
  // The columns are data, exec, input and output. A known type is true in one of each pair, while
  // the unknown type 9 is false in all four, so "not data" does not imply "exec".
  const Case cases[] = {{blueprint_defined::PIN_DATA_INPUT, true, false, true, false},
                        {blueprint_defined::PIN_DATA_OUTPUT, true, false, false, true},
                        {blueprint_defined::PIN_EXEC_INPUT, false, true, true, false},
                        {blueprint_defined::PIN_EXEC_OUTPUT, false, true, false, true},
                        {9, false, false, false, false}};
  for (const Case& c : cases) {
    const Value pin(Pin(c.type));
    SCOPED_TRACE(c.type);
    EXPECT_EQ(BlueUtility::IsDataPin(pin), c.data);
    EXPECT_EQ(BlueUtility::IsExecPin(pin), c.exec);
    EXPECT_EQ(BlueUtility::IsInputPin(pin), c.input);
    EXPECT_EQ(BlueUtility::IsOutputPin(pin), c.output);
  }
  const Value dataIn(Pin(blueprint_defined::PIN_DATA_INPUT)), execIn(Pin(blueprint_defined::PIN_EXEC_INPUT)),
      dataOut(Pin(blueprint_defined::PIN_DATA_OUTPUT));
  // Direction compares input with output and ignores the kind; flow compares data with exec and
  // ignores the direction.
  EXPECT_TRUE(BlueUtility::IsPinSameDirection(dataIn, execIn));
  EXPECT_FALSE(BlueUtility::IsPinSameDirection(dataIn, dataOut));
  EXPECT_TRUE(BlueUtility::IsPinSameFlow(dataIn, dataOut));
  EXPECT_FALSE(BlueUtility::IsPinSameFlow(dataIn, execIn));
}

TEST_F(BlueprintTest, ArrayTypesAreNewForEveryCall) {
  Value a = BlueUtility::GetArrayRtti(Value(c.FloatType)), b = BlueUtility::GetArrayRtti(Value(c.FloatType));
  // Two array types for the same element are different objects that still count as the same type.
  // Compare them with TypeIsType, not by address.
  EXPECT_NE(a.address(), b.address());
  EXPECT_TRUE(core::types::TypeIsType(a, b));
  EXPECT_EQ(ElementTypeOf(a), Value(c.FloatType));
  // An array type comes back unchanged, so repeated calls do not nest arrays. AnyType has one
  // ready-made array type, which is returned instead of a new one.
  EXPECT_EQ(BlueUtility::GetArrayRtti(a), a);
  EXPECT_EQ(BlueUtility::GetArrayRtti(Value(c.AnyType)), Value(c.AnyArrayType));
  EXPECT_TRUE(BlueUtility::GetDefaultByRtti(a).asTable()->empty());
}

TEST_F(BlueprintTest, LiteralsAreLoggedInTheEditorOnly) {
  // An empty text becomes EMPTY_STRING. This call runs before the editor is switched on, which is
  // what makes the missing log line meaningful.
  EXPECT_EQ(BlueUtility::GenerateLiteral(Value(c.StringType), Value("")),
            Value(blueprint_defined::EMPTY_STRING));
  EXPECT_FALSE(log.Contains("[GenerateLiteral]"));
  SetEditor(true);
  BlueUtility::GenerateLiteral(Value(c.IntType), value::Int(3));
  EXPECT_TRUE(log.Contains("[GenerateLiteral] IntType,3"));
}

TEST(BlueUtilityNodes, NodeTypesOneToEightHaveNames) {
  auto nameOf = [](std::int64_t type) {
    value::TablePtr node = value::Table::Make();
    node->rawset("nodeType", value::Int(type));
    return BlueUtility::GetNodeTypeName(Value(node));
  };
  EXPECT_EQ(nameOf(1), std::optional<std::string_view>("Event"));
  EXPECT_EQ(nameOf(8), std::optional<std::string_view>("Ref_Node"));
  // The numbers just outside 1 to 8 give no name at all, not a placeholder text.
  EXPECT_EQ(nameOf(9), std::nullopt);
  EXPECT_EQ(nameOf(0), std::nullopt);
}

TEST_F(BlueprintTest, TheInstanceIsTheFirstOfTheComponent) {
  auto node = std::make_shared<tamrixcore::Node>(tamrixcore::CT_NODE, nullptr);
  auto component =
      std::static_pointer_cast<tamrixcore::ScriptComponent>(node->CreateComponent(tamrixcore::CT_SCRIPT));
  ASSERT_TRUE(component);
  // A component without instances and an absent component both yield an absent value.
  EXPECT_EQ(BlueUtility::GetIns(Value(component)), Value());
  value::TablePtr instance = value::Table::Make();
  component->AddInstance("a.lua", Value(instance));
  EXPECT_EQ(BlueUtility::GetIns(Value(component)), Value(instance));
  EXPECT_EQ(BlueUtility::GetIns(Value()), Value());
}

// The path field can hold either a text or the class itself, and the removal test below relies on
// having both forms in one list.
value::TablePtr Entry(const Value& luaPath, const std::string& name) {
  value::TablePtr e = value::Table::Make();
  e->rawset(blueprint_defined::CLASS_PATH_KEY, luaPath);
  e->rawset("blueNodeName", Value(name));
  return e;
}

value::TablePtr PinInfo(const value::ClassPtr& type) {
  value::TablePtr info = value::Table::Make();
  info->rawset("rtti", Value(type));
  return info;
}

TEST_F(BlueprintTest, ClassifyingANodeTwiceFilesItOnce) {
  value::TablePtr tree = value::Table::Make();
  // Two pins of different types, so one entry is filed twice: once under IntType and once under
  // FloatType.
  Value infos(value::Table::List({Value(PinInfo(c.IntType)), Value(PinInfo(c.FloatType))}));
  Value entry(Entry(Value("bluecore.bluenodes.add"), "Add"));
  BlueUtility::SetClassifyNode(infos, blueprint_defined::BLUE_MGR_INPUT, entry, tree);
  // The repeat must find the entry already in both lists, which keeps their lengths at 1.
  BlueUtility::SetClassifyNode(infos, blueprint_defined::BLUE_MGR_INPUT, entry, tree);
  value::TablePtr inputs = tree->rawget(blueprint_defined::BLUE_MGR_INPUT).asTable();
  ASSERT_TRUE(inputs);
  EXPECT_EQ(inputs->rawget("IntType").asTable()->length(), 1);
  EXPECT_EQ(inputs->rawget("FloatType").asTable()->length(), 1);
  // Absent pin infos leave the tree alone; not even an empty output branch is created.
  BlueUtility::SetClassifyNode(Value(), blueprint_defined::BLUE_MGR_OUTPUT, entry, tree);
  EXPECT_FALSE(tree->has(blueprint_defined::BLUE_MGR_OUTPUT));
}

TEST_F(BlueprintTest, RemovingAClassWalksTheWholeCatalogue) {
  value::ClassPtr nodeClass = core::Extend(core::ObjectClass());
  // A deep chain of folders, deeper than a recursive walk should go, with the class at the bottom.
  value::TablePtr root = value::Table::Make(), level = root;
  // Each round hangs a new folder under "d" of the current one and steps into it, so level ends
  // 1000 folders below root.
  for (int depth = 0; depth < 1000; ++depth) {
    value::TablePtr sub = value::Table::Make();
    value::TablePtr dirs = value::Table::Make();
    dirs->rawset("d", Value(sub));
    level->rawset(blueprint_defined::BLUE_MGR_DIR, Value(dirs));
    level = sub;
  }
  value::TablePtr byType = value::Table::Make();
  // The text entry must survive, and the two entries of the same class show how many a single call
  // removes.
  value::TablePtr list =
      value::Table::List({Value(Entry(Value("path.text"), "Text")), Value(Entry(Value(nodeClass), "A")),
                          Value(Entry(Value(nodeClass), "B"))});
  byType->rawset("IntType", Value(list));
  level->rawset(blueprint_defined::BLUE_MGR_OUTPUT, Value(byType));
  BlueUtility::RemoveClassifyNodeInCatalog(Value(nodeClass), root);
  // Only the first match, A, is taken out. B moves from position 3 to 2, so the list keeps no gap.
  ASSERT_EQ(list->length(), 2);
  EXPECT_EQ(list->at(1).asTable()->get("blueNodeName"), Value("Text"));
  EXPECT_EQ(list->at(2).asTable()->get("blueNodeName"), Value("B"));
}

}  // namespace
}  // namespace glimmora::blueprint
