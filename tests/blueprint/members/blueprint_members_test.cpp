/*
 * Checks how a blueprint manages its members: variables, functions, class id and name, the prefab
 * flag, and the marks that editing leaves. The tests act on the fixture's `bp` and judge it by
 * return values, by raised errors caught with ErrorOf, and by text in the fixture's `log`. Some
 * write straight into bluePrintVariableList or blueFunctionList to get keys and objects of their
 * own choice. Tests of editor behaviour switch the editor on at their start and off at their end.
 */
#include <gtest/gtest.h>

#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/graph_fixture.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/dispatcher_nodes.h"
#include "blueprint/members/func_call_node.h"
#include "blueprint/members/member_declarations.h"
#include "blueprint/variable/blue_variable_info.h"
#include "blueprint/variable/variable_nodes.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using testing::ErrorOf;
using testing::GraphTest;
using value::Value;

class MembersTest : public GraphTest {
 protected:
  // Makes a variable info without filing it in the blueprint, so a test can pick its key itself.
  // The values go by position: owning blueprint, type name, a flag left false, and the id name.
  BlueVariableInfoPtr Variable(const std::string& id) {
    return BlueVariableInfo::Make({Value(bp), Value("FloatType"), value::Bool(false), Value(id)});
  }
};

TEST_F(MembersTest, KeysGrowFromTheLargestInUse) {
  // Keys 1 and 4 leave a gap. The new key is 4 + 1 = 5, so neither the gap at 2 nor the count of
  // two entries decides it, and the id name takes the same number.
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
  // The counter starts at 1, so the first name tried is V_2 and the hundredth is V_101. With 99
  // names taken (V_2 to V_100) the last try still succeeds; with 100 taken (V_2 to V_101) it
  // fails.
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

TEST_F(MembersTest, AClassIdChangeRenamesTheClassAndReachesItsNodes) {
  bp->SetClassID(Value("old"), Value("Cls"));
  auto bind = std::dynamic_pointer_cast<DispatcherBindingNode>(
      bp->AddBluePrintNodeEd(Value(kBindDispatcherPath), 0, 0, {Value("old"), value::Int(1)}));
  // A member function whose node answers ClsIdChgEd.
  value::ClassPtr nodeClass = core::Extend(core::ObjectClass());
  auto seen = std::make_shared<std::vector<std::string>>();
  // Records each call as "from>to". The vector is held by shared_ptr because the lambda lives on
  // inside the class and keeps a copy of its capture.
  nodeClass->def("ClsIdChgEd", [seen](const value::Values& args) -> value::Values {
    seen->push_back(value::ToText(value::Arg(args, 1)) + ">" + value::ToText(value::Arg(args, 2)));
    return {};
  });
  value::TablePtr nodes = value::Table::List({Value(core::Construct(nodeClass))});
  value::ClassPtr functionClass = core::Extend(core::ObjectClass());
  // This function object offers nothing but GetBlueNodeList, which is how ClsIdChgEd gets from a
  // member function to its nodes.
  functionClass->def("GetBlueNodeList",
                     [nodes](const value::Values&) -> value::Values { return {Value(nodes)}; });
  bp->blueFunctionList->rawset(5, Value(core::Construct(functionClass)));

  // A wrong old id raises before anything changes: the call that follows still finds "old" as the
  // current id.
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

TEST_F(MembersTest, VariablesAreFoundByKeyAndIdName) {
  BlueVariableInfoPtr speed = bp->CreateVariable();
  const std::string id = speed->GetName();
  EXPECT_EQ(bp->GetVariableIndexByName(id), 1);
  EXPECT_EQ(bp->GetVariableInfoByIndex(value::Int(1)), speed);
  EXPECT_EQ(bp->GetVariableIndexByInfo(*speed), 1);
  EXPECT_EQ(bp->GetVariableRttiByName(id), speed->GetRtti());
  EXPECT_TRUE(bp->GetVariableRttiByName("none").isAbsent());
  // An index must be a number: the string "1" is refused although key 1 exists. Lookups by index
  // or by info raise an error on a miss, while the lookups by name return an empty result.
  EXPECT_EQ(ErrorOf([&] { bp->GetVariableInfoByIndex(Value("1")); }),
            "assertion failed! [GetVariable] index not number");
  EXPECT_EQ(ErrorOf([&] { bp->GetVariableInfoByIndex(value::Int(7)); }),
            "assertion failed! [GetVariable] index not found 7");
  EXPECT_EQ(ErrorOf([&] { bp->GetVariableIndexByInfo(*Variable("V_9")); }),
            "GetVariableIndexByInfo not found");
  EXPECT_FALSE(bp->GetVariableIndexByName("none"));
  EXPECT_TRUE(log.Contains("[GetVariableIndexByName] variable not found none"));
  EXPECT_EQ(bp->GetVariableInfo("none"), nullptr);
  EXPECT_FALSE(log.Contains("[GetVariableInfo]")) << "nothing is logged before awake";
  // The same miss is logged only once the blueprint is awake, so the silent call has to come
  // before Awake.
  bp->Awake();
  EXPECT_EQ(bp->GetVariableInfo("none"), nullptr);
  EXPECT_TRUE(log.Contains("[GetVariableInfo] variable none not found   "));
}

TEST_F(MembersTest, APrefabStaysAPrefab) {
  // Until SetPrefab is first called the flag is neither true nor false, and IsPrefabNilEd reports
  // that state.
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
  // State 1 runs the prepare step on the variables and state 2 the post step; 3 is refused with an
  // error. The log quotes the display name, not the id name V_1.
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
  // Clears the marks and the log left by the setup, so that what is checked next can come from
  // LinkPinToPin alone.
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
  // Adding a node is an edit as well, but with the editor off it leaves no mark and no log line.
  Add("step");
  EXPECT_FALSE(bp->IsModify());
  EXPECT_FALSE(log.Contains("Modify by "));
}

TEST_F(MembersTest, ANewFunctionHasItsInputAndOutputNodesAndJoinsTheClass) {
  SetEditor(true);
  // The class has to be declared first: CreateFunction files the function's declaration in it, and
  // the test reads it back from there.
  DeclareClass(bp, "Blue_f", "F");
  std::shared_ptr<BlueFunction> function = bp->CreateFunction();
  ASSERT_TRUE(function);
  EXPECT_EQ(function->GetName(),
            std::string(blueprint_defined::FUNC_PREFIX) + std::to_string(function->GetFuncId()));
  EXPECT_EQ(function->GetBlueprint(), bp);
  EXPECT_EQ(bp->GetBlueFtnById(function->GetFuncId()), function);
  BlueNodePtr input = function->NodeOf(function->startNodeUid),
              output = function->NodeOf(function->endNodeUid);
  ASSERT_TRUE(input && output);
  EXPECT_EQ(input->pos, maths::vector2(50, 50));
  EXPECT_EQ(output->pos, maths::vector2(200, 200));
  EXPECT_EQ(core::GetTypeNameText(Value(function)), "BlueFunction");
  EXPECT_EQ(function->CreateVariable()->GetName().substr(0, 2), blueprint_defined::BPFUNCVAR_PREFIX);
  std::shared_ptr<ClassInfo> cls = Rtti().GetClassesByIdEd("Blue_f");
  auto declared =
      std::dynamic_pointer_cast<FuncInfo>(cls->GetBlueFunctions()->rawget(function->GetFuncId()).asTable());
  ASSERT_TRUE(declared) << "the class files a declaration of the function";
  EXPECT_EQ(declared->GetFuncId(), function->GetFuncId());
  EXPECT_EQ(declared->GetName(), function->GetName());

  // GLOBAL is not the kind of a member function, so the call leaves it in place; LOCAL removes it
  // from the blueprint and its declaration from the class. `function` still owns the object
  // afterwards, so its id can be read after the deletion.
  bp->DeleteFunctionByIndex(blueprint_defined::FuncType::GLOBAL, function->GetFuncId(), Value());
  EXPECT_EQ(bp->GetBlueFtnById(function->GetFuncId()), function) << "only member functions are deleted here";
  bp->DeleteFunctionByIndex(blueprint_defined::FuncType::LOCAL, function->GetFuncId(), Value());
  EXPECT_TRUE(cls->GetBlueFunctions()->rawget(function->GetFuncId()).isAbsent());
  EXPECT_EQ(ErrorOf([&] { bp->GetBlueFtnById(function->GetFuncId()); }),
            "GetBlueFtnById not found " + std::to_string(function->GetFuncId()));
  SetEditor(false);
}

TEST_F(MembersTest, AClassIdChangeReachesTheCallNodesOfMemberFunctions) {
  SetEditor(true);
  DeclareClass(bp, "old", "Cls");
  std::shared_ptr<BlueFunction> function = bp->CreateFunction();
  // The values go by position: kind, class id, function uid, library uid, event id, dispatcher id.
  // The node lives in the function's graph, so ClsIdChgEd has to look beyond the blueprint's own
  // nodes to reach it.
  auto call = std::dynamic_pointer_cast<FuncCallNode>(function->CreateCallFtnNode(
      0, 0, {value::Int(blueprint_defined::FuncType::EVENT), Value("old"), {}, {}, value::Int(1), {}}));
  ASSERT_TRUE(call);
  bp->ClsIdChgEd("old", "new");
  EXPECT_EQ(bp->GetClassName(), "Cls_1");
  EXPECT_EQ(call->_clsId, Value("new"));
  SetEditor(false);
}

TEST_F(MembersTest, DeletingAVariableDeletesItsNodes) {
  BlueVariableInfoPtr speed = bp->CreateVariable();
  auto [set, get] = bp->GetContext()->_RegisterVariableNodeClass(*speed);
  ASSERT_TRUE(set && get);
  BlueNodePtr setter = bp->AddBluePrintNode(set, 0, 0), getter = bp->AddBluePrintNode(get, 0, 0);
  // A second variable at key 9 shows that deleting key 1 neither removes nor renumbers the others.
  auto other = BlueVariableInfo::Make({Value(bp), Value("FloatType"), value::Bool(false), Value("V_9")});
  bp->bluePrintVariableList->rawset(9, Value(other));
  bp->DeleteVariableByIndex(1);
  EXPECT_EQ(bp->NodeOf(setter->uid), nullptr);
  EXPECT_EQ(bp->NodeOf(getter->uid), nullptr);
  EXPECT_TRUE(log.Contains("DeleteVariable node id " + std::to_string(getter->uid)));
  EXPECT_TRUE(bp->bluePrintVariableList->rawget(1).isAbsent());
  EXPECT_EQ(bp->bluePrintVariableList->rawget(9), Value(other));
  EXPECT_EQ(ErrorOf([&] { bp->DeleteVariableByIndex(1); }),
            "assertion failed! delete var but varinfo not found");
}

TEST_F(MembersTest, RenamingTheClassGoesThroughItsDeclaration) {
  SetEditor(true);
  bp->SetClassID(Value("Blue_r"), Value("Door"));
  EXPECT_FALSE(bp->SetClassNameEd("Gate")) << "no declaration yet";
  EXPECT_TRUE(log.Contains("SetClassNameEd fail Door->Gate"));
  // Files the declaration under the id set above; from here a rename changes the name in both the
  // blueprint and the declaration.
  Rtti().RegisterClassAddRef(Value(bp), Value());
  EXPECT_TRUE(bp->SetClassNameEd("Gate"));
  EXPECT_EQ(bp->GetClassName(), "Gate");
  EXPECT_EQ(Rtti().GetClassesByIdEd("Blue_r")->GetClassName(), "Gate");
  SetEditor(false);
}

}  // namespace
}  // namespace glimmora::blueprint
