/*
 * Checks what a pin info answers for its type and default when it is made, when its type is
 * changed and when it is rebuilt from its stored members. The last two tests turn to the nodes
 * that answer a value without a chain: the constant, the blueprint's self node and the none node.
 * The self node depends on order, since the host has to be on the blueprint before the awake step.
 */
#include <gtest/gtest.h>

#include "blueprint/core/type_queries.h"
#include "blueprint/graph/graph_fixture.h"
#include "blueprint/graph/pin_info.h"
#include "blueprint/graph/terminal_nodes.h"
#include "blueprint/utility/blue_utility.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "value/error.h"

namespace glimmora::blueprint {
namespace {

using testing::BlueprintTest;
using testing::GraphTest;
using value::Value;

using testing::ErrorOf;

TEST_F(BlueprintTest, PinInfoDefaults) {
  InitBlueSingle();
  auto blank = BluePinInfo::Make();
  EXPECT_EQ(blank->info().pinType, blueprint_defined::PIN_DATA_INPUT);
  EXPECT_EQ(blank->info().name, "unknown");
  EXPECT_EQ(blank->info().tips, "unknown tips");
  EXPECT_EQ(blank->GetRtti(), Value(c.AnyType));
  struct Case {
    std::int64_t pinType;
    value::ClassPtr type;
    Value expected;
  };
  // An input without a given default gets the blank value of its type, 0.0 or the empty string; an
  // output gets none.
  for (const Case& k :
       {Case{blueprint_defined::PIN_DATA_INPUT, c.FloatType, value::Num(0.0)},
        Case{blueprint_defined::PIN_DATA_INPUT, c.StringType, Value(blueprint_defined::EMPTY_STRING)},
        Case{blueprint_defined::PIN_DATA_OUTPUT, c.FloatType, Value()}}) {
    auto info = BluePinInfo::Make({value::Int(k.pinType), value::Int(1), Value(k.type)});
    EXPECT_EQ(info->GetDefault(), k.expected) << k.type->rawget("__name").asString();
  }
}

TEST_F(BlueprintTest, ChangeRttiRules) {
  InitBlueSingle();
  auto info =
      BluePinInfo::Make({value::Int(blueprint_defined::PIN_DATA_INPUT), value::Int(1), Value(c.FloatType)});
  EXPECT_EQ(ErrorOf([&] { info->ChangeRtti(Value()); }), "BluePinInfo:ChangeRtti rtti is nil");
  EXPECT_EQ(ErrorOf([&] { info->ChangeRtti(Value(c.StringType)); }),
            "BluePinInfo:ChangeRtti default is needed for input");
  // Both refused calls leave the type as it was: the checks come before the change.
  EXPECT_EQ(info->GetRtti(), Value(c.FloatType));
  const Value node = NativeTypeValue(tamrixcore::Node::Type());
  // The same input that needs a default for a string takes the node type without one, and its old
  // 0.0 is dropped.
  EXPECT_EQ(ErrorOf([&] { info->ChangeRtti(node); }), "");
  EXPECT_EQ(info->GetRtti(), node);
  EXPECT_EQ(info->GetDefault(), Value());
  info->ChangeRtti(Value(c.IntType), value::Int(3));
  EXPECT_EQ(info->GetDefault(), value::Int(3));
}

TEST_F(BlueprintTest, AStoredArrayPinInfoRebuildsItsType) {
  runtime::Current().Get<tamrixcore::Engine>();  // the engine installs its classes, the texture's among them
  InitBlueSingle();
  const Value texture = NativeTypeValue(tamrixcore::TextureEntity::Type());
  auto info = BluePinInfo::Make(
      {value::Int(blueprint_defined::PIN_DATA_OUTPUT), value::Int(2), BlueUtility::GetArrayRtti(texture)});
  EXPECT_TRUE(info->GetIsArray());
  EXPECT_EQ(info->GetBaseRttiName(), Rtti().GetRealTypeName(texture));
  auto read = BluePinInfo::Make();
  // Only these members are copied, and the type itself is not among them: _OnDeserialize has to
  // build it again from baseRttiName and isArray. For an array, baseRttiName holds the name of the
  // element type.
  for (const char* member :
       {"pinType", "argId", "name", "tips", "default", "abort", "baseRttiName", "isArray"})
    read->rawset(member, info->rawget(member));
  core::CallMethod(Value(read), "_OnDeserialize");
  EXPECT_TRUE(AnswerIsArray(read->GetRtti()).value_or(false));
  EXPECT_TRUE(PinIsType(ElementTypeOf(read->GetRtti()), texture));
  EXPECT_EQ(read->info().argId, 2);
}

TEST_F(GraphTest, AConstantAnswersForAnyIndex) {
  auto constant = ConstantNode::Make(Value("v"));
  EXPECT_EQ(constant->uid, -1);
  EXPECT_EQ(constant->name, "ConstantNode");
  for (std::int64_t index : {0, 1, 7}) EXPECT_EQ(constant->GetOutputByIndex(index), Value("v"));
  EXPECT_EQ(constant->Update(), BlueNode::Branch());
}

TEST_F(GraphTest, TheSelfNodeIsSharedAndAnswersTheHostAfterAwake) {
  EXPECT_EQ(bp->SelfNode(), bp->SelfNode());
  // The self node can be made and linked early; it has nothing to answer until the blueprint
  // awakes.
  EXPECT_EQ(bp->SelfNode()->GetOutputByIndex(1), Value());
  value::TablePtr host = testing::MakeHostNode("proj:a", "host");
  bp->rawset("Node", Value(host));
  bp->_AwakeProcess();
  EXPECT_EQ(bp->SelfNode()->GetOutputByIndex(1), Value(host));
  EXPECT_EQ(bp->SelfNode()->GetOutputByIndex(2), Value(host));
  // Even with a host on the awakened blueprint, the none node answers nothing.
  EXPECT_EQ(BlueNoneNode::Make(bp)->GetOutputByIndex(1), Value());
}

}  // namespace
}  // namespace glimmora::blueprint
