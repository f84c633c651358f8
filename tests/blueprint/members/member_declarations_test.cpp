/*
 * Checks that the records a declared class keeps of its custom events, dispatchers and functions
 * stay in step with the live members they describe. Tests typically fetch a record from the class,
 * edit the member itself, and then compare the record's arguments and name with the edit. A
 * listener joined to the record writes down the notices it receives, so their order and number are
 * checked as well as the final state. Deletion is followed from both ends: by removing one member
 * from the blueprint, and by deleting the whole class.
 */
#include "blueprint/members/member_declarations.h"

#include <gtest/gtest.h>

#include "blueprint/core/builtin_types.h"
#include "blueprint/graph/graph_fixture.h"
#include "blueprint/members/blue_event_dispatcher.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/custom_event_node.h"
#include "blueprint/members/func_call_node.h"

namespace glimmora::blueprint {
namespace {

using testing::ErrorOf;
using testing::GraphTest;
using value::Value;

// A listener of a declaration: it records the notices in order.
class Heard : public ParamListener {
 public:
  // The log is borrowed, not owned, so the vector must stay alive for as long as notices can still
  // arrive.
  explicit Heard(std::vector<std::string>& log) : log_(log) {}
  void EditorPinDelete(bool input, std::int64_t position) override {
    // The flag prints as a digit, so removing the first input gives "delete 1 1".
    log_.push_back("delete " + std::to_string(input) + " " + std::to_string(position));
  }
  // The side is dropped here; an added output can be told from an input only by its name, as in
  // "add output1".
  void EditorPinAdd(bool, const BlueFunctionPinInfoPtr& info) override {
    log_.push_back("add " + info->GetName());
  }
  void NameChanged(const std::string& from, const std::string& to) override {
    log_.push_back(from + ">" + to);
  }
  void ToBeDeletedEd() override { log_.push_back("deleted"); }

 private:
  std::vector<std::string>& log_;
};

// In the editor, the blueprint is the declared class "Blue_cls".
class DeclarationTest : public GraphTest {
 protected:
  // The editor is switched on before the class is declared, and listeners can join a record only
  // while it is on.
  DeclarationTest() {
    SetEditor(true);
    DeclareClass(bp, "Blue_cls", "Cls");
  }
  ~DeclarationTest() override { SetEditor(false); }
  std::shared_ptr<ClassInfo> Class() { return Rtti().GetClassesByIdEd("Blue_cls"); }
  std::shared_ptr<CustomEventNode> Event() {
    return std::dynamic_pointer_cast<CustomEventNode>(bp->CreateCustomEventNodeEd(0, 0, "OnHit"));
  }
  // The record is found by the node's uid. The cast gives null for a table of another kind, so a
  // caller asserts the result before relying on it.
  std::shared_ptr<EventInfo> RecordOf(const CustomEventNode& node) {
    return std::dynamic_pointer_cast<EventInfo>(Class()->GetCustomEvent(node.uid).asTable());
  }
  static std::vector<std::string> ArgNames(const MemberDeclaration& record) {
    std::vector<std::string> names;
    // Argument lists count from 1, so the loop includes length() itself.
    for (std::int64_t i = 1; i <= record.GetInputInfo()->length(); ++i)
      names.push_back(ArgAt(*record.GetInputInfo(), i)->GetName());
    return names;
  }
};

TEST_F(DeclarationTest, AnEventRecordFollowsItsNodeAndPassesTheNoticesOn) {
  auto node = Event();
  std::shared_ptr<EventInfo> record = RecordOf(*node);
  ASSERT_TRUE(record);
  std::vector<std::string> heard;
  auto listener = std::make_shared<Heard>(heard);
  record->AddRefactor(listener);
  // Three arguments are needed so that removing the first leaves two that must move down a place
  // while keeping their names and order.
  for (int i = 0; i < 3; ++i) node->AddArgumentEd();
  EXPECT_EQ(ArgNames(*record), (std::vector<std::string>{"New Param 1", "New Param 2", "New Param 3"}));
  // Equal uids show that the record's argument belongs to that very parameter, which equal names
  // alone would not prove.
  EXPECT_EQ(ArgAt(*record->GetInputInfo(), 2)->argUid, ParamAt(*node->GetInputInfo(), 2)->GetArgUid());
  node->RemoveArgumentEd(1);
  EXPECT_EQ(ArgNames(*record), (std::vector<std::string>{"New Param 2", "New Param 3"}));
  node->_SetName("OnStrike");
  EXPECT_EQ(record->GetName(), "OnStrike");
  EXPECT_EQ(record->GetEventName(), *node->GetEventName()) << "the entry name stays";
  // After the removal, position 1 holds "New Param 2". Heard overrides no notice for a type
  // change, so this edit reaches the record but adds no line to the log.
  ParamAt(*node->GetInputInfo(), 1)->ChangeRtti(Value(c.FloatType), false);
  EXPECT_EQ(ArgAt(*record->GetInputInfo(), 1)->GetRtti(), Value(c.FloatType));
  EXPECT_EQ(heard, (std::vector<std::string>{"add New Param 1", "add New Param 2", "add New Param 3",
                                             "delete 1 1", "OnHit>OnStrike"}));
  // False means the output side. An event record refuses such a notice with an error instead of
  // storing the parameter.
  EXPECT_EQ(ErrorOf([&] { record->EditorPinAdd(false, ParamAt(*node->GetInputInfo(), 1)); }),
            "EventInfo EditorPinAdd false");
}

TEST_F(DeclarationTest, ADeletedMemberTellsItsListenersAndThenLeavesItsClass) {
  auto node = Event();
  std::shared_ptr<EventInfo> record = RecordOf(*node);
  std::vector<std::string> heard;
  auto listener = std::make_shared<Heard>(heard);
  record->AddRefactor(listener);
  record->AddRefactor(listener);
  bp->DeleteBlueNode(node->uid);
  EXPECT_EQ(heard, (std::vector<std::string>{"deleted", "deleted"})) << "a listener added twice hears twice";
  EXPECT_TRUE(Class()->GetCustomEvent(node->uid).isAbsent());
  // The local shared pointer keeps the record alive after the class has dropped it, so its cleared
  // owner can still be read.
  EXPECT_EQ(record->GetOwner(), nullptr);
  EXPECT_EQ(ErrorOf([&] { record->AddRefactor(nullptr); }), "_OnInfoChange not implement");
}

TEST_F(DeclarationTest, ADispatcherRecordCopiesItsDispatcher) {
  const std::int64_t uid = bp->CreateEventDispatcherEd();
  BlueEventDispatcherPtr dispatcher = bp->GetEventDispatcherByUid(uid);
  dispatcher->AddArgumentEd();
  auto record = std::dynamic_pointer_cast<DispatcherInfo>(Class()->GetEventDispatcher(uid).asTable());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->GetUid(), uid);
  EXPECT_EQ(ArgNames(*record), std::vector<std::string>{"New Param 1"});
  // The record was fetched before this rename, so the new name has to arrive in the same object.
  dispatcher->_SetName("Hit");
  EXPECT_EQ(record->GetName(), "Hit");
  EXPECT_EQ(ErrorOf([&] { record->AddRefactor(nullptr); }), "EditorPinAdd not implement");
  bp->DestroyEventDispatcherEd(uid);
  EXPECT_TRUE(Class()->GetEventDispatcher(uid).isAbsent());
}

TEST_F(DeclarationTest, AClassRegisteredLaterRecordsTheMembersItFindsAndDeletesThemAgain) {
  // With the editor off, the event and the dispatcher come into being before their class is
  // registered. The registration further down must therefore find them by itself, since no record
  // followed their creation.
  SetEditor(false);
  auto other = BluePrint::Make();
  other->SetClassID(Value("Blue_late"), Value("Late"));
  auto node = std::dynamic_pointer_cast<CustomEventNode>(other->CreateCustomEventNodeEd(0, 0, "OnLate"));
  const std::int64_t dispatcherId = other->CreateEventDispatcherEd();
  SetEditor(true);
  Rtti().RegisterClassAddRef(Value(other), Value());
  std::shared_ptr<ClassInfo> cls = Rtti().GetClassesByIdEd("Blue_late");
  auto event = std::dynamic_pointer_cast<EventInfo>(cls->GetCustomEvent(node->uid).asTable());
  ASSERT_TRUE(event);
  EXPECT_EQ(event->GetName(), "OnLate");
  auto dispatcher =
      std::dynamic_pointer_cast<DispatcherInfo>(cls->GetEventDispatcher(dispatcherId).asTable());
  ASSERT_TRUE(dispatcher);
  std::vector<std::string> heard;
  auto listener = std::make_shared<Heard>(heard);
  // Only the dispatcher has a listener, so exactly one "deleted" is expected although the event
  // goes too.
  dispatcher->AddRefactor(listener);
  cls->DeleteClassInfoEd();
  EXPECT_EQ(heard, std::vector<std::string>{"deleted"});
  // Both counts are unsigned, so a sum of zero means that each list is empty.
  EXPECT_EQ(cls->GetCustomEventNodes()->count() + cls->GetEventDispatchers()->count(), 0u);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "DeleteClassInfoEd end"));
}

TEST_F(DeclarationTest, OutsideTheEditorNoListenerJoins) {
  // The record is fetched while the editor is still on. AddRefactor then returns without an error,
  // and only the empty list shows that the listener was turned away.
  auto record = RecordOf(*Event());
  SetEditor(false);
  std::vector<std::string> heard;
  auto listener = std::make_shared<Heard>(heard);
  record->AddRefactor(listener);
  EXPECT_TRUE(record->GetRefactorList().empty());
  SetEditor(true);
}

TEST_F(DeclarationTest, AnArgumentTakesAnArrayTypeWithItsElementType) {
  auto arg = ArgInfo::Make();
  // The pair holds the element type and the array type. After the change GetRtti answers the array
  // type, while baseRtti and the base name stay with the element.
  const auto [element, array] = Rtti().GetRtti(Value("FloatType"), true);
  arg->ChangeRtti(array, Value(value::Table::Make()));
  EXPECT_TRUE(arg->GetIsArray());
  EXPECT_EQ(arg->baseRtti, element);
  EXPECT_EQ(arg->GetRtti(), array);
  EXPECT_EQ(arg->GetBaseRttiName(), "FloatType");
  EXPECT_EQ(ErrorOf([&] { arg->ChangeRtti(Value(), Value()); }), "ArgInfo:ChangeRtti rtti is nil");
}

TEST_F(DeclarationTest, AFunctionRecordFollowsItsFunctionAndPassesTheNoticesOn) {
  std::shared_ptr<BlueFunction> function = bp->CreateFunction();
  for (int i = 0; i < 3; ++i) function->AddBlueFunctionInfo(true);
  auto record = std::dynamic_pointer_cast<FuncInfo>(
      Class()->GetBlueFunctions()->rawget(function->GetFuncId()).asTable());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->GetFuncId(), function->GetFuncId());
  EXPECT_EQ(ArgNames(*record), (std::vector<std::string>{"input1", "input2", "input3"}));
  std::vector<std::string> heard;
  auto listener = std::make_shared<Heard>(heard);
  // Joining after the three inputs were added keeps their "add" notices out of the log, unlike in
  // the event test.
  record->AddRefactor(listener);

  function->DeleteBlueFunctionInfo(true, 1);
  EXPECT_EQ(ArgNames(*record), (std::vector<std::string>{"input2", "input3"}));
  function->AddBlueFunctionInfo(false);
  ASSERT_EQ(record->GetOutputInfo()->length(), 1);
  EXPECT_EQ(ArgAt(*record->GetOutputInfo(), 1)->argUid, ParamAt(*function->GetOutputInfo(), 1)->GetArgUid());
  // The element type and the array flag are set in two steps; the second must not disturb the
  // first, so baseRtti is still FloatType at the end.
  ParamAt(*function->GetInputInfo(), 1)->_SetCombo("FloatType");
  ParamAt(*function->GetInputInfo(), 1)->_SetIsArray(true);
  const ArgInfoPtr retyped = ArgAt(*record->GetInputInfo(), 1);
  EXPECT_TRUE(retyped->GetIsArray());
  EXPECT_EQ(Rtti().GetRealTypeName(retyped->baseRtti), "FloatType");
  function->SetName("Renamed");
  EXPECT_EQ(record->GetName(), "Renamed");
  bp->DeleteFunctionByIndex(blueprint_defined::FuncType::LOCAL, function->GetFuncId(), {});
  // The default name contains the function's id, so the expected rename line is built from it at
  // run time.
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "delete 1 1", "add output1",
                       "NewFunction_" + std::to_string(function->GetFuncId()) + ">Renamed", "deleted"}));
  EXPECT_TRUE(Class()->GetBlueFunctions()->rawget(function->GetFuncId()).isAbsent()) << "it left its class";
  EXPECT_EQ(record->GetOwner(), nullptr);
}

TEST_F(DeclarationTest, ClassesRenameUniquelyAndRefuseWhatIsNoMemberDeclaration) {
  auto other = BluePrint::Make();
  DeclareClass(other, "Blue_other", "Other");
  // The uniqueness check has to leave out the class itself, or keeping the current name would
  // count as a clash.
  EXPECT_TRUE(Class()->SetClassNameEd("Cls", Rtti())) << "its own name";
  EXPECT_FALSE(Class()->SetClassNameEd("Other", Rtti()));
  EXPECT_EQ(Class()->GetClassName(), "Cls");
  EXPECT_TRUE(Class()->SetClassNameEd("Door", Rtti()));
  EXPECT_EQ(Class()->GetClassName(), "Door");
  EXPECT_TRUE(Class()->IsBlueprintClass());
  EXPECT_EQ(Class()->GetBluePrint(), Value(bp));
  EXPECT_EQ(ErrorOf([&] { Class()->ToBeDeletedEd(Value(bp)); }), "ClassInfo miss matach ");
}

TEST_F(DeclarationTest, DeletingAClassTellsEachCallOfItsFunctionsOnce) {
  std::shared_ptr<BlueFunction> function = bp->CreateFunction();
  function->SetName("Open");
  std::vector<std::shared_ptr<FuncCallNode>> calls;
  // The calls name the function by its type, class id and function id. The reason they give later
  // still uses its current name, "Open".
  for (int i = 0; i < 2; ++i)
    calls.push_back(std::dynamic_pointer_cast<FuncCallNode>(
        bp->CreateCallFtnNode(0, 0,
                              {value::Int(blueprint_defined::FuncType::LOCAL),
                               Value("Blue_cls"),
                               value::Int(function->GetFuncId()),
                               {},
                               {},
                               {}})));
  Class()->DeleteClassInfoEd();
  for (const auto& call : calls) EXPECT_EQ(call->FailReason(), "Open is deleted");
  EXPECT_TRUE(Class()->GetBlueFunctions()->empty());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "DeleteClassInfoEd end"));
}

TEST_F(DeclarationTest, DumpsListTheClassItsMembersAndEveryParameter) {
  std::shared_ptr<BlueFunction> function = bp->CreateFunction();
  function->SetName("Open");
  function->AddBlueFunctionInfo(true);
  function->AddBlueFunctionInfo(false);
  // Clearing the log makes the first recorded line the first line of the dump, which the fixed
  // positions below rely on.
  log.Clear();
  Class()->Dump();
  std::vector<std::string> lines;
  for (const auto& line : log.Lines()) lines.push_back(line.text);
  const std::string uid = std::to_string(function->GetFuncId());
  const std::vector<std::string> head = {
      "--ClsId: Blue_cls", "--CName: Cls", "---- Function   ID: " + uid, "----name:Open",
      "---- uid:" + uid,   "---- arg 1:",  "------         name input1", "------ baseRttiName vector3"};
  // The head has 8 lines and ends two lines into the input's nine. Seven more finish that input,
  // then come one title line and nine lines for the output: 8 + 7 + 1 + 9 = 25.
  ASSERT_GE(lines.size(), head.size() + 7 + 1 + 9);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
  EXPECT_EQ(lines[head.size() + 7], "---- ret 1:") << "nine lines per parameter";
  EXPECT_EQ(lines[head.size() + 8], "------         name output1");
}

TEST_F(DeclarationTest, ANoticeForAnIndexWithoutParameterIsLoggedAndIgnored) {
  std::shared_ptr<BlueFunction> function = bp->CreateFunction();
  function->AddBlueFunctionInfo(true);
  auto record = std::dynamic_pointer_cast<FuncInfo>(
      Class()->GetBlueFunctions()->rawget(function->GetFuncId()).asTable());
  ASSERT_TRUE(record);
  std::vector<std::string> heard;
  auto listener = std::make_shared<Heard>(heard);
  record->AddRefactor(listener);
  // The function has a single input, so positions 5 and 3 do not exist. Both notices must leave
  // the arguments alone and must not be passed on to the listener.
  record->EditorPinDelete(true, 5);
  record->InfoChange(3, blueprint_defined::FuncInfoProp::Name, Value("x"), true);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(ArgNames(*record), (std::vector<std::string>{"input1"}));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "[EditorPinDelete] no parameter at 5"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "[InfoChange] no parameter at 3"));
}

}  // namespace
}  // namespace glimmora::blueprint
