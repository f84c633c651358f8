/*
 * Exercises nodes whose pins start as wildcards and take a concrete type from what is linked to
 * them. Pins in one group change together, and the change travels on over links to neighbouring
 * nodes until the last link is gone and the declared wildcards return. The fixture registers small
 * node classes under \"tests.nodes.\", places them in the blueprint and links first output to
 * first input. The later tests cover removing and appending pins, where position, name, uid and
 * group must stay in step, and loading, which restores types without spreading them.
 */
#include "blueprint/graph/any_type_node.h"

#include <gtest/gtest.h>

#include "blueprint/core/type_queries.h"
#include "blueprint/graph/graph_fixture.h"
#include "blueprint/graph/pin_records.h"
#include "blueprint/utility/blue_utility.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using value::Value;

// Remembers the renumberings it is told of.
class Numbered : public BlueDynamicAnyTypePinsNode {
 public:
  // The name is rewritten through the reference, so a pin's name doubles as proof that the hook
  // reached the record kept by the node.
  void _OnOrderChange(PinInfo& info, std::int64_t oldArgId, std::int64_t newArgId) override {
    moves.emplace_back(oldArgId, newArgId);
    info.name = "[" + std::to_string(newArgId) + "]";
  }
  std::vector<std::pair<std::int64_t, std::int64_t>> moves;
};

class AnyTypeTest : public GraphTest {
 protected:
  AnyTypeTest() {
    const std::string group(BlueAnyTypeNode::DEFAULT_GROUP);
    // Input and output share a group although one is an array and the other an item. An int array
    // on the input therefore means int on the output, not int array.
    Register<BlueAnyTypeNode>("getter", BlueAnyTypeNode::BaseRecord(), [&](BlueNodeClass& k) {
      k.RegisterInput(1, Value(c.AnyArrayType), "array", "", {}, {}, group);
      k.RegisterOutput(1, Value(c.AnyType), "item", "", {}, group);
    });
    Register<BlueAnyTypeNode>("printer", BlueAnyTypeNode::BaseRecord(), [&](BlueNodeClass& k) {
      k.RegisterInput(1, Value(c.AnyType), "value", "", {}, {}, group);
    });
    Register<Numbered>("maker", BlueDynamicAnyTypePinsNode::BaseRecord(), [&](BlueNodeClass& k) {
      // The true marks the pins as deletable, which the node shows as delAble on the pin. Argument
      // ids must be declared from 1 without gaps.
      for (std::int64_t i = 1; i <= 4; ++i)
        k.RegisterInput(i, Value(c.AnyType), "[" + std::to_string(i) + "]", "", {}, true, group);
    });
    Declare("ints", [this](BlueNodeClass& k) { k.RegisterOutput(1, intArray, "ints"); });
    Declare("one", [this](BlueNodeClass& k) { k.RegisterOutput(1, Value(c.IntType), "one"); });
  }
  template <class T>
  void Register(const std::string& name, const value::ClassPtr& base,
                const std::function<void(BlueNodeClass&)>& pins) {
    // The class is defined without a name of its own, on the base record passed in, so that it
    // inherits the wildcard behaviour. Its path in the registry is what Place looks up.
    BlueNodeClassPtr cls = BlueNodeClass::Define<T>(std::nullopt, base);
    cls->nodeName = name;
    pins(*cls);
    rt->Get<BlueNodeClasses>().Register("tests.nodes." + name, cls);
  }
  template <class T = BlueAnyTypeNode>
  std::shared_ptr<T> Place(const std::string& name) {
    // The cast gives null when the placed node is not a T, and also when no node was made.
    return std::dynamic_pointer_cast<T>(bp->AddBluePrintNode(Value("tests.nodes." + name), 0, 0));
  }
  static const value::Value& TypeOf(const BlueNode& node, std::int64_t pinType, std::int64_t argId) {
    return node.PinInfos(pinType).at(argId)->rtti;
  }
  value::TablePtr Link(const BlueNodePtr& from, const BlueNodePtr& to) {
    return bp->LinkPinToPin(PinUid(from->outputs, 1), PinUid(to->inputs, 1));
  }
  std::int64_t LinkUid(const value::TablePtr& link) {
    return link->rawget(blueprint_defined::LINK_UID).asInteger().value_or(0);
  }

  // A default member initialiser runs before the constructor body, wherever it stands in the
  // class, so the \"ints\" declaration can already use it.
  const Value intArray = BlueUtility::GetArrayRtti(Value(c.IntType));
};

TEST_F(AnyTypeTest, AConcreteArraySpreadsThroughTheGroupAndItsNeighbours) {
  auto getter = Place("getter"), printer = Place("printer");
  auto ints = Add("ints");
  // The wildcards are linked first, so the type arriving later has to cross an existing link to
  // reach the printer.
  value::TablePtr toPrinter = Link(getter, printer);
  ASSERT_TRUE(toPrinter);
  EXPECT_EQ(TypeOf(*printer, blueprint_defined::PIN_DATA_INPUT, 1), Value(c.AnyType))
      << "two wildcards stay wildcards";
  // One link sets three pins: the getter's input becomes int array, its output int, and the
  // printer behind it int as well.
  value::TablePtr toGetter = Link(ints, getter);
  ASSERT_TRUE(toGetter);
  EXPECT_EQ(TypeOf(*getter, blueprint_defined::PIN_DATA_INPUT, 1), intArray);
  EXPECT_EQ(TypeOf(*getter, blueprint_defined::PIN_DATA_OUTPUT, 1), Value(c.IntType));
  EXPECT_EQ(TypeOf(*printer, blueprint_defined::PIN_DATA_INPUT, 1), Value(c.IntType));
  // The unlinked value follows the type: the printer's literal is now the int default 0.
  EXPECT_EQ(Pin(printer->inputs, 1)->rawget("literal"), value::Int(0));

  // Deleting the source link does not reset the group while another of its pins is linked. The
  // type falls back once the second link goes, on both nodes.
  bp->DeleteBlueLink(LinkUid(toGetter));
  EXPECT_EQ(TypeOf(*getter, blueprint_defined::PIN_DATA_INPUT, 1), intArray) << "the output is still linked";
  bp->DeleteBlueLink(LinkUid(toPrinter));
  EXPECT_EQ(TypeOf(*getter, blueprint_defined::PIN_DATA_INPUT, 1), Value(c.AnyArrayType));
  EXPECT_EQ(TypeOf(*getter, blueprint_defined::PIN_DATA_OUTPUT, 1), Value(c.AnyType));
  EXPECT_EQ(TypeOf(*printer, blueprint_defined::PIN_DATA_INPUT, 1), Value(c.AnyType));
}

TEST_F(AnyTypeTest, RemovingAnInputRenumbersTheLaterOnes) {
  auto maker = Place<Numbered>("maker");
  ASSERT_TRUE(maker);
  // The uids are saved because they identify a pin across a renumbering: the pins at 3 and 4 must
  // turn up at 2 and 3 with uids unchanged.
  const std::int64_t third = PinUid(maker->inputs, 3), fourth = PinUid(maker->inputs, 4);
  EXPECT_TRUE(Pin(maker->inputs, 2)->rawget("delAble").truthy());
  maker->RemoveInput(Pin(maker->inputs, 2));
  // With pin 2 gone, 3 moves to 2 and then 4 to 3. The ascending order matters, since each move
  // goes to a place just vacated.
  EXPECT_EQ(maker->moves, (std::vector<std::pair<std::int64_t, std::int64_t>>{{3, 2}, {4, 3}}));
  ASSERT_EQ(maker->inputs->length(), 3);
  EXPECT_EQ(PinUid(maker->inputs, 2), third);
  EXPECT_EQ(PinUid(maker->inputs, 3), fourth);
  EXPECT_EQ(Pin(maker->inputs, 3)->rawget("argId"), value::Int(3));
  // The pin tables, the typed records and the stored records are separate collections, and all
  // three must shrink from four to three.
  EXPECT_EQ(maker->PinInfos(blueprint_defined::PIN_DATA_INPUT).size(), 3u);
  EXPECT_EQ(maker->StoredInfos(blueprint_defined::PIN_DATA_INPUT)->count(), 3u);
  EXPECT_EQ(maker->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(3)->name, "[3]");
  EXPECT_FALSE(maker->GroupOf(PinUid(maker->inputs, 1)) == std::nullopt);
  maker->moves.clear();
  maker->RemoveInput(Pin(maker->inputs, 3));
  EXPECT_TRUE(maker->moves.empty()) << "removing the last pin moves nothing";
}

TEST_F(AnyTypeTest, AppendedPinsJoinTheirGroup) {
  auto maker = Place<Numbered>("maker");
  auto one = Add("one");
  // Linking an int to input 1 types the whole group, so input 4 is int without a link of its own.
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(one->outputs, 1), PinUid(maker->inputs, 1)));
  const Value type = TypeOf(*maker, blueprint_defined::PIN_DATA_INPUT, 1);
  EXPECT_EQ(type, Value(c.IntType));
  EXPECT_EQ(TypeOf(*maker, blueprint_defined::PIN_DATA_INPUT, 4), Value(c.IntType))
      << "the group took the type";
  // No name or argument id is passed. The pin gets the next position, 5, and the name \"[5]\" has
  // the form written by the renumbering hook above.
  value::TablePtr pin = maker->AppendInput({type,
                                            std::nullopt,
                                            std::nullopt,
                                            {},
                                            bp->_NextID(),
                                            maker->uid,
                                            true,
                                            std::string(BlueAnyTypeNode::DEFAULT_GROUP)});
  EXPECT_EQ(pin->rawget("argId"), value::Int(5));
  EXPECT_EQ(maker->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(5)->name, "[5]");
  EXPECT_EQ(TypeOf(*maker, blueprint_defined::PIN_DATA_INPUT, 5), type);
  EXPECT_EQ(maker->GroupOf(IntField(*pin, "uid")), std::string(BlueAnyTypeNode::DEFAULT_GROUP));
}

// A load as the bundle reader does it: the stored members of a fresh node, then its load hook.
TEST_F(AnyTypeTest, ALoadKeepsTypesAndGroupsWithoutSpreading) {
  auto getter = Place("getter"), printer = Place("printer");
  auto ints = Add("ints");
  ASSERT_TRUE(Link(ints, getter));
  auto loaded = std::dynamic_pointer_cast<BlueAnyTypeNode>(getter->cls().New(bp));
  // The members are cloned so that the loaded node does not share its pin tables with the getter
  // it is compared to.
  for (const char* member : {"inputs", "outputs", "execInputs", "execOutputs", "pinGroup"})
    loaded->rawset(member, Value(core::Clone(getter->rawget(member).asTable())));
  for (std::int64_t kind : {blueprint_defined::PIN_DATA_INPUT, blueprint_defined::PIN_DATA_OUTPUT}) {
    value::TablePtr copies = value::Table::Make();
    for (const auto& [argId, value] : *getter->StoredInfos(kind)) {
      auto copy = BluePinInfo::Make();
      // These are plain stored fields. The type descriptor is not among them, so the record's load
      // hook has to rebuild it from baseRttiName and isArray.
      for (const char* member : {"pinType", "argId", "name", "tips", "baseRttiName", "isArray"})
        copy->rawset(member, value.asTable()->rawget(member));
      copy->_OnDeserialize();
      copies->rawset(argId, Value(copy));
    }
    loaded->rawset(kind == blueprint_defined::PIN_DATA_INPUT ? blueprint_defined::INPUTS_INFO
                                                             : blueprint_defined::OUTPUTS_INFO,
                   Value(copies));
  }
  // The node's hook runs last, when pins, groups and records are in place, because it works from
  // them.
  loaded->_OnDeserialize();
  // The types survive though the loaded node was never linked through LinkPinToPin: int on the
  // output, an array on the input.
  EXPECT_TRUE(PinIsType(TypeOf(*loaded, blueprint_defined::PIN_DATA_OUTPUT, 1), Value(c.IntType)));
  EXPECT_TRUE(AnswerIsArray(TypeOf(*loaded, blueprint_defined::PIN_DATA_INPUT, 1)).value_or(false));
  EXPECT_EQ(loaded->GroupOf(PinUid(loaded->outputs, 1)), std::string(BlueAnyTypeNode::DEFAULT_GROUP));
  EXPECT_EQ(TypeOf(*printer, blueprint_defined::PIN_DATA_INPUT, 1), Value(c.AnyType));
}

}  // namespace
}  // namespace glimmora::blueprint
