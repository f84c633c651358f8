#include <gtest/gtest.h>

#include "blueprint/graph/graph_fixture.h"
#include "blueprint/members/dispatcher_nodes.h"
#include "blueprint/variable/blue_variable_info.h"
#include "core/value/error.h"
#include "core/value/text_form.h"

namespace glimmora::blueprint {
namespace {

using core::Value;
using testing::ErrorOf;
using testing::GraphTest;
using testing::ProbeNode;

// A stand-in of the call node class: it keeps the arguments it was created with.
class CallNodeStandIn : public ProbeNode {
 public:
  void _OnBeginCreateEd(const core::Values& args) override { created = args; }
  core::Values created;
};

class MembersTest : public GraphTest {
 protected:
  BlueVariableInfoPtr Variable(const std::string& id) {
    return BlueVariableInfo::Make({Value(bp), Value("FloatType"), core::Bool(false), Value(id)});
  }
};

TEST_F(MembersTest, KeysGrowFromTheLargestInUse) {
  bp->bluePrintVariableList->rawset(1, Value(Variable("V_1")));
  bp->bluePrintVariableList->rawset(4, Value(Variable("V_4")));
  BlueVariableInfoPtr made = bp->CreateVariable();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetName(), "V_5");
  EXPECT_EQ(bp->bluePrintVariableList->rawget(5).asTable(), made);
  EXPECT_EQ(made->GetRtti(), bp->GetVariableInfo("V_5")->GetRtti());
  EXPECT_TRUE(log.Contains("[CreateVariable] id Name V_5"));
}

TEST_F(MembersTest, ANewIdNameSkipsTakenNamesUpToAHundredTries) {
  for (int taken = 99; taken <= 100; ++taken) {
    bp = BluePrint::Make();
    for (int i = 0; i < taken; ++i)
      bp->bluePrintVariableList->rawset(1000 + i, Value(Variable("V_" + std::to_string(2 + i))));
    bp->_varUID = 1;
    BlueVariableInfoPtr made = bp->_AddVariableEd("FloatType");
    if (taken == 99) {
      ASSERT_TRUE(made);
      EXPECT_EQ(made->GetName(), "V_101");
    } else {
      EXPECT_FALSE(made);
      EXPECT_TRUE(log.Contains("[_AddVariableEd] duplicate name, try but no work V_101"));
      EXPECT_EQ(bp->bluePrintVariableList->count(), 100u) << "nothing was made";
    }
  }
}

TEST_F(MembersTest, ACallNodeGetsTheArgumentsOfItsKind) {
  BlueNodeClassPtr cls = BlueNodeClass::Define<CallNodeStandIn>();
  rt->Get<BlueNodeClasses>().Register("bluecore.functioncore.func_call_node", cls);
  const Value cl("cls"), ftn = core::Int(7), lib = core::Int(8), ev = core::Int(9), disp = core::Int(10);
  struct Case {
    std::int64_t kind;
    core::Values expected;
  } cases[] = {{defined::FuncType::LOCAL, {cl, ftn, {}, ev, {}}},
               {defined::FuncType::GLOBAL, {{}, ftn, lib, ev, {}}},
               {defined::FuncType::EVENT, {cl, {}, {}, ev, {}}},
               {defined::FuncType::DISPATCHER, {cl, {}, {}, {}, disp}}};
  for (const Case& each : cases) {
    auto node = std::dynamic_pointer_cast<CallNodeStandIn>(
        bp->CreateCallFtnNode(0, 0, {core::Int(each.kind), cl, ftn, lib, ev, disp}));
    ASSERT_TRUE(node);
    core::Values expected{core::Int(each.kind)};
    expected.insert(expected.end(), each.expected.begin(), each.expected.end());
    EXPECT_EQ(node->created, expected) << "kind " << each.kind;
  }
  EXPECT_EQ(ErrorOf([&] {
              bp->CreateCallFtnNode(0, 0, {core::Int(99), cl, ftn, lib, ev, disp});
            }),
            "CreateCallFtnNode nil");
}

TEST_F(MembersTest, AClassIdChangeRenamesTheClassAndReachesItsNodes) {
  bp->SetClassID(Value("old"), Value("Cls"));
  auto bind = std::dynamic_pointer_cast<DispatcherBindingNode>(
      bp->AddBluePrintNodeEd(Value(kBindDispatcherPath), 0, 0, {Value("old"), core::Int(1)}));
  // A member function whose node answers ClsIdChgEd.
  core::ClassPtr nodeClass = core::Extend(core::ObjectClass());
  auto seen = std::make_shared<std::vector<std::string>>();
  nodeClass->def("ClsIdChgEd", [seen](const core::Values& args) -> core::Values {
    seen->push_back(core::ToText(core::Arg(args, 1)) + ">" + core::ToText(core::Arg(args, 2)));
    return {};
  });
  core::TablePtr nodes = core::Table::List({Value(core::Construct(nodeClass))});
  core::ClassPtr functionClass = core::Extend(core::ObjectClass());
  functionClass->def("GetBlueNodeList",
                     [nodes](const core::Values&) -> core::Values { return {Value(nodes)}; });
  bp->blueFunctionList->rawset(5, Value(core::Construct(functionClass)));

  EXPECT_EQ(ErrorOf([&] { bp->ClsIdChgEd("other", "new"); }),
            "ClsIdChgEd not match! oldClsId = other, current clsId = old");
  bp->ClsIdChgEd("old", "new");
  EXPECT_EQ(bp->GetClassId(), Value("new"));
  EXPECT_EQ(bp->GetClassName(), "Cls_1");
  EXPECT_EQ(bind->_clsId, "new");
  EXPECT_EQ(*seen, std::vector<std::string>{"old>new"});
  EXPECT_EQ(ErrorOf([&] { bp->SetClassID(Value(), Value("x")); }),
            "assertion failed! SetClassID clsId is nil");
}

TEST_F(MembersTest, APrefabStaysAPrefab) {
  EXPECT_TRUE(bp->IsPrefabNilEd());
  bp->SetPrefab(true);
  EXPECT_TRUE(bp->IsPrefabEd());
  bp->SetPrefab(false);
  EXPECT_TRUE(log.Contains("Prefab should be Irreversible"));
  EXPECT_FALSE(bp->IsPrefabEd());
}

TEST_F(MembersTest, ChangingToAPrefabReachesEveryVariable) {
  SetEditor(true);
  BlueVariableInfoPtr speed = Variable("V_1");
  speed->SetDisplayName("V_speed");
  bp->bluePrintVariableList->rawset(1, Value(speed));
  bp->ChangeToPrefabEd(1);
  EXPECT_TRUE(log.Contains("PrepareToPrefabEd V_speed"));
  bp->ChangeToPrefabEd(2);
  EXPECT_TRUE(log.Contains("PostToPrefabEd V_speed"));
  EXPECT_EQ(ErrorOf([&] { bp->ChangeToPrefabEd(3); }), "ChangeToPrefabEd error state 3");
  SetEditor(false);
}

TEST_F(MembersTest, InTheEditorAnEditingOperationMarksAndStopsTheBlueprint) {
  SetEditor(true);
  Declare("step", [](BlueNodeClass& k) {
    k.RegisterExecInput(1, "in");
    k.RegisterExecOutput(1, "then");
  });
  auto a = Add("step"), b = Add("step");
  bp->Run();
  bp->AddDebugPoint(a->uid);
  EXPECT_TRUE(bp->IsRunning()) << "breakpoints do not stop the blueprint";
  bp->_isModify = bp->_requestSync = false;
  log.Clear();
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(a->execOutputs, 1), PinUid(b->execInputs, 1)));
  EXPECT_TRUE(log.Contains("Modify by LinkPinToPin, node:"));
  EXPECT_TRUE(bp->IsModify());
  EXPECT_TRUE(bp->IsSync());
  EXPECT_FALSE(bp->IsRunning());
  bp->SyncEd();
  EXPECT_FALSE(bp->IsSync());
  EXPECT_TRUE(log.Contains("Sync ---------- Node:nil;Class:nil;"));
  SetEditor(false);
}

TEST_F(MembersTest, OutsideTheEditorEditingDoesNotMarkTheBlueprint) {
  Declare("step", [](BlueNodeClass& k) { k.RegisterExecInput(1, "in"); });
  Add("step");
  EXPECT_FALSE(bp->IsModify());
  EXPECT_FALSE(log.Contains("Modify by "));
}

}  // namespace
}  // namespace glimmora::blueprint
