/*
 * Exercises nodes that carry their own pin descriptions instead of reading those of their class. A
 * class is declared with one pin of each kind, nodes are placed from it or made bare and
 * deserialized, and the descriptions are then read through PinInfos, OwnInfo and StoredInfos. Two
 * base kinds are compared: BlueDynamicNode restores what was saved with it, while
 * BlueDynamicNoDesNode copies its class's pins again on loading.
 */
#include "blueprint/graph/dynamic_node.h"

#include <gtest/gtest.h>

#include "blueprint/graph/graph_fixture.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using value::Value;

class DynamicNodeTest : public GraphTest {
 protected:
  // Declares and registers a class whose nodes are of the C++ type T, with `base` as the matching
  // base record. The two must belong together, or Place's cast gives null. The last argument of
  // the exec input marks it as a break input.
  template <class T>
  BlueNodeClassPtr Dynamic(const std::string& name, const value::ClassPtr& base) {
    BlueNodeClassPtr cls = BlueNodeClass::Define<T>(std::nullopt, base);
    cls->nodeName = name;
    cls->RegisterInput(1, Value(c.FloatType), "x", "the x", value::Num(2.0));
    cls->RegisterOutput(1, Value(c.FloatType), "y");
    cls->RegisterExecInput(1, "in", "", true);
    cls->RegisterExecOutput(1, "then");
    rt->Get<BlueNodeClasses>().Register("tests.nodes." + name, cls);
    return cls;
  }
  // Adds a node through the graph and gives null if the name is unknown or the node is not a T.
  template <class T>
  std::shared_ptr<T> Place(const std::string& name) {
    return std::dynamic_pointer_cast<T>(bp->AddBluePrintNode(Value("tests.nodes." + name), 0, 0));
  }
};

TEST_F(DynamicNodeTest, EachNodeOwnsItsPinInfos) {
  BlueNodeClassPtr cls = Dynamic<BlueDynamicNode>("dyn", BlueDynamicNode::BaseRecord());
  auto a = Place<BlueDynamicNode>("dyn"), b = Place<BlueDynamicNode>("dyn");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(core::GetTypeNameText(Value(a)), "BlueDynamicNode");
  // OwnInfo and PinInfos lead to the same object, so a change made through one is seen through the
  // other. Neither the second node nor the class may see it, which shows that the descriptions
  // were copied when the node was placed.
  a->OwnInfo(blueprint_defined::PIN_DATA_INPUT, 1)->ChangeName("renamed");
  EXPECT_EQ(a->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(1)->name, "renamed")
      << "one object in both maps";
  EXPECT_EQ(b->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(1)->name, "x");
  EXPECT_EQ(cls->Pins(blueprint_defined::PIN_DATA_INPUT).at(1)->name, "x");
  EXPECT_EQ(a->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(1)->defaultValue, value::Num(2.0));
  EXPECT_TRUE(a->PinInfos(blueprint_defined::PIN_EXEC_INPUT).at(1)->abort) << "a break input stays one";
  EXPECT_EQ(a->inputs->length(), 1) << "no pin is rebuilt";
}

// Without a name or tips, both are built from the arg id, and the pattern depends on the pin kind.
// A data input uses "[3]" for the two of them; data output 2 is named "2" with the tip "out:2".
TEST_F(DynamicNodeTest, MissingNamesAndTipsTakeTheKindsDefaults) {
  Dynamic<BlueDynamicNode>("dyn", BlueDynamicNode::BaseRecord());
  auto node = Place<BlueDynamicNode>("dyn");
  struct Case {
    std::shared_ptr<BluePinInfo> info;
    const char *name, *tips;
  } cases[] = {{node->DynamicRegisterInput(3, Value(c.FloatType)), "[3]", "[3]"},
               {node->DynamicRegisterOutput(2, Value(c.FloatType)), "2", "out:2"},
               {node->DynamicRegisterExecInput(2), "2", "execIn:2"},
               {node->DynamicRegisterExecOutput(4), "4", "execOut:4"}};
  for (const Case& k : cases) {
    EXPECT_EQ(k.info->info().name, k.name);
    EXPECT_EQ(k.info->info().tips, k.tips);
  }
  // No default value was given either, so the float input falls back to 0.0.
  EXPECT_EQ(node->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(3)->defaultValue, value::Num(0.0));
  // The stored table is keyed by arg id, so exec output 4 is found at 4 although no pins 2 and 3
  // exist, and it is the very object the call returned.
  EXPECT_EQ(node->StoredInfos(blueprint_defined::PIN_EXEC_OUTPUT)->rawget(4).asTable(), cases[3].info);
}

TEST_F(DynamicNodeTest, ALoadedNodeKeepsTheInfosItWasSavedWith) {
  BlueNodeClassPtr cls = Dynamic<BlueDynamicNode>("dyn", BlueDynamicNode::BaseRecord());
  auto stored = value::Table::Make();
  // Keys 7 and 8 differ on purpose from the arg ids 1 and 2 inside the entries, to show that
  // loading goes by the arg id.
  stored->rawset(7, Value(BluePinInfo::Make({value::Int(blueprint_defined::PIN_DATA_INPUT), value::Int(1),
                                             Value(c.StringType), Value("saved")})));
  stored->rawset(8, Value(BluePinInfo::Make({value::Int(blueprint_defined::PIN_DATA_INPUT), value::Int(2),
                                             Value(c.IntType), Value("extra")})));
  auto loaded = std::dynamic_pointer_cast<BlueDynamicNode>(cls->New(bp));
  // The saved table has to be on the node before _OnDeserialize, which builds the pin maps from
  // it.
  loaded->rawset(blueprint_defined::INPUTS_INFO, Value(stored));
  loaded->_OnDeserialize();
  const PinInfoMap& inputs = loaded->PinInfos(blueprint_defined::PIN_DATA_INPUT);
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs.at(1)->name, "saved");
  EXPECT_EQ(inputs.at(2)->rtti, Value(c.IntType));
  EXPECT_TRUE(loaded->PinInfos(blueprint_defined::PIN_DATA_OUTPUT).empty())
      << "the class's pins are not read";
  // The saved table itself is put in order too: the entry that was under 8 is now found under 2.
  EXPECT_EQ(stored->rawget(2).asTable()->rawget("name"), Value("extra")) << "filed under its own argId";
}

TEST_F(DynamicNodeTest, CopiesThatAreNotStoredComeBackFromTheClass) {
  BlueNodeClassPtr cls = Dynamic<BlueDynamicNoDesNode>("nodes", BlueDynamicNoDesNode::BaseRecord());
  auto node = Place<BlueDynamicNoDesNode>("nodes");
  ASSERT_TRUE(node);
  // Changes the placed node's copy; the class's float type must stay, since later nodes are built
  // from it.
  node->OwnInfo(blueprint_defined::PIN_DATA_INPUT, 1)->rtti = Value(c.StringType);
  EXPECT_EQ(cls->Pins(blueprint_defined::PIN_DATA_INPUT).at(1)->rtti, Value(c.FloatType));
  auto loaded = std::dynamic_pointer_cast<BlueDynamicNoDesNode>(cls->New(bp));
  // Nothing was saved on this node, so its descriptions are made from the class: equal in type to
  // the class's pin, yet a separate object, so that changing one leaves the other alone.
  loaded->_OnDeserialize();
  EXPECT_EQ(loaded->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(1)->rtti, Value(c.FloatType));
  EXPECT_NE(loaded->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(1),
            cls->Pins(blueprint_defined::PIN_DATA_INPUT).at(1));
}

}  // namespace
}  // namespace glimmora::blueprint
