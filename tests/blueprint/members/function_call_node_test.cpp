// Call nodes of member functions (LOCAL) and library functions (GLOBAL): creation in the editor,
// arguments, targets, lists, resolution and the mends for absent callees.
#include <gtest/gtest.h>

#include "blueprint/graph/graph_fixture.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/blue_scene.h"
#include "blueprint/members/custom_event_node.h"
#include "blueprint/members/func_call_node.h"
#include "blueprint/members/function_calls_support.h"
#include "blueprint/members/library_handover.h"
#include "blueprint/members/member_declarations.h"
#include "engine/layer/tamrixengine.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using value::Value;

// In the editor, a scene whose root node holds the scene blueprint (library 4 "Maths", function 5
// "Swap") and whose node "host" holds `bp`, the class "Blue_cls" with the member function `member`
// ("Swap" too).
class FunctionCallNodeTest : public GraphTest {
 protected:
  // Editor mode is switched on here and stays on for the whole test unless the test switches it
  // off, since class declarations, library edits and call synchronisation are exercised as editor
  // operations. The two functions share the name Swap on purpose: a call has to find its callee by
  // ids, not by name.
  FunctionCallNodeTest() {
    SetEditor(true);
    engine::tamrixengine(runtime::Current());
    testing::DeclareCounter(*rt, Value(c.FloatType));
    scene = rt->Get<tamrixcore::Engine>().GetSceneManager().CreateScene("calls");
    host = scene->CreateNode(tamrixcore::CT_NODE);
    host->SetName("host");
    std::static_pointer_cast<tamrixcore::ScriptComponent>(host->CreateComponent(tamrixcore::CT_BLUEPRINT))
        ->AddInstance(blueprint_defined::BlueprintInstanceKey, Value(bp));
    bp->rawset("Node", Value(host));
    bp->rawset(blueprint_defined::THIS, Value(host));
    DeclareClass(bp, "Blue_cls", "Cls");
    member = testing::FillSwapFunction(bp->CreateFunction());
    member.function->SetName("Swap");

    sceneBlueprint = BlueScene::Make();
    root = std::static_pointer_cast<tamrixcore::ScriptComponent>(
        scene->GetRootNode()->CreateComponent(tamrixcore::CT_BLUEPRINT));
    root->AddInstance(blueprint_defined::ScenePath, Value(sceneBlueprint));
    sceneBlueprint->rawset(blueprint_defined::THIS, Value(scene->GetRootNode()));
    EXPECT_TRUE(sceneBlueprint->AddLibEd("Maths", 4));
    // Library 4 and function 5 are the ids that Call passes for a global call, so the three places
    // have to change together.
    global = testing::FillSwapFunction(sceneBlueprint->CreateFunctionForLibraryEd(4, "Swap", 5));
  }
  ~FunctionCallNodeTest() override {
    SetEditor(false);
    rt->Get<tamrixcore::Engine>().Reset();
  }
  // The argument list holds kind, class id, function id and library id, then two entries unused by
  // these kinds. A local call names class Blue_cls and the member function's id and leaves the
  // library empty; a global call leaves the class empty and names function 5 in library 4. Without
  // a graph the node goes into `bp`; passing a function puts the node inside that function's own
  // graph.
  std::shared_ptr<FuncCallNode> Call(std::int64_t kind, const std::shared_ptr<BluePrint>& graph = nullptr) {
    const bool local = kind == blueprint_defined::FuncType::LOCAL;
    return std::dynamic_pointer_cast<FuncCallNode>(
        (graph ? graph : bp)
            ->CreateCallFtnNode(0, 0,
                                {value::Int(kind),
                                 local ? Value("Blue_cls") : Value(),
                                 value::Int(local ? member.function->GetFuncId() : 5),
                                 local ? Value() : value::Int(4),
                                 {},
                                 {}}));
  }
  // Both blueprints are compiled and run, because a local call executes in `bp` while a global one
  // executes in the scene blueprint. A failing ASSERT leaves only this helper: the failure is
  // recorded, but the calling test continues after it.
  void Start() {
    ASSERT_TRUE(bp->CompileCode()) << bp->GetErrorMessage().value_or("");
    bp->Run();
    bp->isFirstUpdate = false;
    ASSERT_TRUE(sceneBlueprint->CompileCode()) << sceneBlueprint->GetErrorMessage().value_or("");
    sceneBlueprint->Run();
  }
  // The class declaration's record of the member function.
  std::shared_ptr<FuncInfo> Declared() {
    // Looked up by function id in the class registry. The result is null when there is no such
    // record, so callers that dereference it need the member function to be still declared.
    return std::dynamic_pointer_cast<FuncInfo>(Rtti()
                                                   .GetClassesByIdEd("Blue_cls")
                                                   ->GetBlueFunctions()
                                                   ->rawget(member.function->GetFuncId())
                                                   .asTable());
  }
  // Who hears a call's callee: the member function's declaration, or the library function itself.
  std::vector<std::shared_ptr<ParamListener>> ListenersOf(std::int64_t kind) {
    // Returned by value, so a list taken before a deletion is a snapshot that can be compared with
    // one taken afterwards.
    return kind == blueprint_defined::FuncType::LOCAL ? Declared()->GetRefactorList()
                                                      : global.function->GetRefactorList();
  }
  static std::vector<std::string> Names(const FuncCallNode& node, std::int64_t pinType) {
    std::vector<std::string> names;
    for (const auto& [argId, info] : node.PinInfos(pinType)) names.push_back(info->name);
    return names;
  }

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr host;
  std::shared_ptr<tamrixcore::ScriptComponent> root;
  std::shared_ptr<BlueScene> sceneBlueprint;
  // Each holds a strong reference to its function along with the counter of its runs. Tests name
  // their own global call `global_` so as not to hide this member.
  testing::SwapFunction member, global;
};

// A local call has one more input than its function has parameters: pin 1, "class", is the target
// blueprint. Outputs have no such extra pin, so output k is parameter k for both kinds.
TEST_F(FunctionCallNodeTest, ACallTakesItsPinsFromItsFunction) {
  struct Case {
    std::int64_t kind;
    std::string title;
    std::vector<std::string> inputs;
    bool targetTakesArrays;
  } const cases[] = {
      {blueprint_defined::FuncType::LOCAL, "Call Function Swap", {"class", "input1", "input2"}, true},
      {blueprint_defined::FuncType::GLOBAL, "Call Global Swap", {"input1", "input2"}, false}};
  for (const Case& each : cases) {
    auto call = Call(each.kind);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->FailReason(), std::nullopt) << each.title;
    EXPECT_EQ(call->GetDisplayName(), each.title);
    EXPECT_EQ(Names(*call, blueprint_defined::PIN_DATA_INPUT), each.inputs);
    EXPECT_EQ(Names(*call, blueprint_defined::PIN_DATA_OUTPUT),
              (std::vector<std::string>{"output1", "output2", "output3"}));
    const std::shared_ptr<BlueFunction>& callee =
        each.kind == blueprint_defined::FuncType::LOCAL ? member.function : global.function;
    // Pin index of the function's first parameter: 2 for a local call, where the target comes
    // first, and 1 for a global call.
    const std::int64_t first = each.kind == blueprint_defined::FuncType::LOCAL ? 2 : 1;
    // A pin carries the argUid of its parameter, which ties the two together independently of name
    // and position.
    EXPECT_EQ(Pin(call->inputs, first)->rawget("argUid"),
              value::Int(ParamAt(*callee->GetInputInfo(), 1)->GetArgUid()));
    EXPECT_EQ(Pin(call->outputs, 3)->rawget("argUid"),
              value::Int(ParamAt(*callee->GetOutputInfo(), 3)->GetArgUid()));
    EXPECT_TRUE(bp->bluePrintAllList.contains(PinUid(call->outputs, 3)))
        << "the pins are in the graph's lookup";
    // Pin 1 is the target in a local call, which may be a list of blueprints, but in a global call
    // it is the ordinary parameter input1, which may not be a list.
    EXPECT_EQ(call->IsInputArrayCompatible(*call->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(1)),
              each.targetTakesArrays);
    // This is input2 for both kinds: pin 3 of the local call, pin 2 of the global one.
    EXPECT_FALSE(
        call->IsInputArrayCompatible(*call->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(first + 1)));
    const auto listeners = ListenersOf(each.kind);
    EXPECT_NE(std::find(listeners.begin(), listeners.end(), call), listeners.end())
        << "it listens to its callee";
  }
}

// The function answers its two arguments swapped, then how often it has run. With 1 and 2 both
// calls give 2, 1, 1; the trailing 1 in both shows that the member function and the library
// function count separately.
TEST_F(FunctionCallNodeTest, MemberInputKIsArgumentKMinusOneAndGlobalInputKIsArgumentK) {
  auto local = Call(blueprint_defined::FuncType::LOCAL);
  auto global_ = Call(blueprint_defined::FuncType::GLOBAL);
  Start();
  EXPECT_EQ(local->_OnUpdate({Value(bp), value::Num(1), value::Num(2)}),
            (value::Values{value::Num(2), value::Num(1), value::Num(1)}));
  EXPECT_EQ(global_->_OnUpdate({value::Num(1), value::Num(2)}),
            (value::Values{value::Num(2), value::Num(1), value::Num(1)}));
  EXPECT_EQ(member.counter->runs, 1);
  EXPECT_EQ(global.counter->runs, 1);
}

TEST_F(FunctionCallNodeTest, AListTargetCallsEachBlueprintAndShowsTheLastCall) {
  auto call = Call(blueprint_defined::FuncType::LOCAL);
  Start();
  // The same blueprint three times, so one counter sees all the calls. The last call answers 2, 1,
  // 3, and its 3 shows that the result comes from the third run, not the first.
  const Value three(value::Table::List({Value(bp), Value(bp), Value(bp)}));
  EXPECT_EQ(call->_OnUpdate({three, value::Num(1), value::Num(2)}),
            (value::Values{value::Num(2), value::Num(1), value::Num(3)}));
  EXPECT_EQ(member.counter->runs, 3);
  EXPECT_TRUE(call->_OnUpdate({Value(value::Table::Make()), value::Num(1), value::Num(2)}).empty());
  EXPECT_EQ(member.counter->runs, 3) << "an empty list calls nothing";
}

TEST_F(FunctionCallNodeTest, AMemberCallWithoutAUsableCalleeLogsAndGivesNothing) {
  auto call = Call(blueprint_defined::FuncType::LOCAL);
  Start();
  // A blueprint without any member functions, so it is a valid target by type but has no callee to
  // offer.
  auto stranger = BluePrint::Make();
  struct Case {
    Value target;
    std::string logged;
  } const cases[] = {
      {Value(), "the target is unset"},
      {Value("not a blueprint"), "a target is no blueprint"},
      {Value(stranger), "the target has no member function"},
      {Value(value::Table::List({Value(bp), Value(stranger)})), "the target has no member function"}};
  for (const Case& each : cases) {
    // Cleared for every case, because the last two expect the same text and an earlier entry would
    // otherwise satisfy the later check.
    log.Clear();
    EXPECT_TRUE(call->_OnUpdate({each.target, value::Num(1), value::Num(2)}).empty()) << each.logged;
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, each.logged)) << each.logged;
  }
  // The target is the one that worked for the other tests; stopping it is the only change, so the
  // empty result comes from the blueprint not running.
  bp->Stop();
  log.Clear();
  EXPECT_TRUE(call->_OnUpdate({Value(bp), value::Num(1), value::Num(2)}).empty());
  EXPECT_TRUE(log.Contains("is called while it does not run"));
}

TEST_F(FunctionCallNodeTest, TheDefaultTargetIsTheBlueprintItselfAlsoInsideAMemberFunction) {
  // trigger -> call Swap(3, 4) -> reader(output 1, output 3); and a second member function `outer`
  // whose chain calls Swap with the default target and answers its first output.
  auto trigger = std::dynamic_pointer_cast<BlueNode>(bp->CreateCustomEventNodeEd(0, 0, "trigger"));
  auto call = Call(blueprint_defined::FuncType::LOCAL);
  auto reader = AddReader();
  // The execution links make the call run after the trigger and the reader after the call; the
  // data links bring outputs 1 and 3 to the reader.
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(trigger->execOutputs, 1), PinUid(call->execInputs, 1)));
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(call->execOutputs, 1), PinUid(reader->execInputs, 1)));
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(call->outputs, 1), PinUid(reader->inputs, 1)));
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(call->outputs, 3), PinUid(reader->inputs, 2)));
  // Pins 2 and 3 are the parameters. Pin 1, the target, gets neither link nor literal, so the
  // default target applies.
  bp->SetInputPinLiteral(PinUid(call->inputs, 2), value::Num(3));
  bp->SetInputPinLiteral(PinUid(call->inputs, 3), value::Num(4));

  // No inputs and one output, which is linked to the first output of the inner call further down.
  std::shared_ptr<BlueFunction> outer = bp->CreateFunction();
  outer->AddBlueFunctionInfo(false);
  ParamAt(*outer->GetOutputInfo(), 1)->_SetCombo("FloatType");
  // Placed in the graph of `outer`, so "itself" must be resolved to the blueprint owning the
  // function, not to the function's graph.
  auto inner = Call(blueprint_defined::FuncType::LOCAL, outer);
  auto in = outer->NodeOf(outer->startNodeUid), out = outer->NodeOf(outer->endNodeUid);
  ASSERT_TRUE(outer->LinkPinToPin(PinUid(in->execOutputs, 1), PinUid(inner->execInputs, 1)));
  ASSERT_TRUE(outer->LinkPinToPin(PinUid(inner->execOutputs, 1), PinUid(out->execInputs, 1)));
  ASSERT_TRUE(outer->LinkPinToPin(PinUid(inner->outputs, 1), PinUid(out->inputs, 1)));
  // Only the second argument is set. Swap answers it as its first output, so `outer` must answer
  // 8.
  outer->SetInputPinLiteral(PinUid(inner->inputs, 3), value::Num(8));
  Start();
  ASSERT_TRUE(bp->CallEntry(*std::dynamic_pointer_cast<CustomEventNode>(trigger)->GetEventName(),
                            Value(value::Table::Make())));
  // With 3 and 4 the call gives 4, 3, 1; the reader is linked to outputs 1 and 3 and therefore
  // sees 4 and 1.
  EXPECT_EQ(reader->seen, (value::Values{value::Num(4), value::Num(1)}));
  ASSERT_TRUE(outer->_OnUpdate({}));
  EXPECT_EQ(outer->GetFunctionOutput(), (value::Values{value::Num(8)})) << "the owner's Swap answered";
  // One run from the trigger's chain and one from `outer`: both calls reached the same member
  // function.
  EXPECT_EQ(member.counter->runs, 2);
  host->Release();
  bp->Stop();
}

TEST_F(FunctionCallNodeTest, AGlobalCallWhoseFunctionIsGoneCallsNothingAndTheChainGoesOn) {
  auto call = Call(blueprint_defined::FuncType::GLOBAL);
  ASSERT_EQ(call->GlobalFunction(), global.function);
  Start();
  sceneBlueprint->DeleteLibEd("Maths");
  // Drops the fixture's own reference as well. If the node held a strong one, the function would
  // survive here and the next check would fail.
  global = {};
  EXPECT_EQ(call->GlobalFunction(), nullptr) << "the node does not own the function";
  EXPECT_TRUE(call->_OnUpdate({value::Num(1), value::Num(2)}).empty());
  // The node still reports its first execution branch, so nodes after the call run although
  // nothing was called, and the stored outputs are emptied rather than left from an earlier run.
  EXPECT_EQ(call->Update(1), BlueNode::Branch(1));
  EXPECT_TRUE(call->outputResults.empty());
}

// Creation hands back a node even when the callee cannot be resolved; the reason is kept on the
// node and logged. Without a callee there are no parameters to build from, so even the target pin
// of a local call is absent.
TEST_F(FunctionCallNodeTest, CreationWithoutAUsableCalleeLeavesTheExecPinsOnly) {
  struct Case {
    std::int64_t kind;
    Value clsId, ftnUid, libUid;
    std::function<void()> before;
    std::string failure;
  } const cases[] = {
      {blueprint_defined::FuncType::LOCAL, {}, value::Int(1), {}, {}, "Class id is invalid [Local]"},
      {blueprint_defined::FuncType::LOCAL, Value("Blue_cls"), {}, {}, {}, "Function id is invalid"},
      {blueprint_defined::FuncType::LOCAL,
       Value("Blue_gone"),
       value::Int(1),
       {},
       {},
       "prefab/blueprint is deleted"},
      {blueprint_defined::FuncType::GLOBAL,
       {},
       value::Int(5),
       value::Int(4),
       [this] { root->AddInstance(blueprint_defined::ScenePath, Value()); },
       "blueScene in rootNode NOT FOUND"},
      {blueprint_defined::FuncType::GLOBAL,
       {},
       value::Int(5),
       value::Int(4),
       [this] { scene->GetRootNode()->DeleteComponent(tamrixcore::CT_BLUEPRINT); },
       "prefab/blueprint is deleted"}};
  for (const Case& each : cases) {
    // Cases that need no preparation hold an empty function, and calling that would throw.
    if (each.before) each.before();
    auto call = std::dynamic_pointer_cast<FuncCallNode>(
        bp->CreateCallFtnNode(0, 0, {value::Int(each.kind), each.clsId, each.ftnUid, each.libUid, {}, {}}));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->FailReason(), each.failure);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, each.failure));
    EXPECT_EQ(call->inputs->length() + call->outputs->length(), 0) << each.failure;
    EXPECT_EQ(call->execOutputs->length(), 1);
  }
}

TEST_F(FunctionCallNodeTest, ASelfTargetMemberCallInAGlobalFunctionDoesNotCompile) {
  // The call sits in a library function's graph with its target left unset. Such a graph has no
  // owning class blueprint to fall back on, so the default target that works in a member function
  // is refused at compile time.
  auto call = Call(blueprint_defined::FuncType::LOCAL, global.function);
  ASSERT_TRUE(call);
  EXPECT_FALSE(call->_OnCompile());
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "a member function call in a global function needs a target"));
}

TEST_F(FunctionCallNodeTest, AReadCallIsTitledByItsStoredNameAndCannotBeCopied) {
  auto call = Call(blueprint_defined::FuncType::LOCAL);
  // A bare node of the same class, given just the fields that the title needs. No function has the
  // name "Stored", so the title can only come from the stored text and not from a lookup.
  auto loaded = std::dynamic_pointer_cast<FuncCallNode>(call->cls().New(bp));
  loaded->rawset("ftnType", value::Int(blueprint_defined::FuncType::LOCAL));
  loaded->rawset("refName", Value("Stored"));
  loaded->_OnDeserialize();
  EXPECT_EQ(loaded->GetDisplayName(), "Call Function Stored");
  EXPECT_FALSE(loaded->IsAllowDuplicate());
}

TEST_F(FunctionCallNodeTest, PinsAreAddedAfterTheOthersAndDeletedByParameterIndex) {
  auto local = Call(blueprint_defined::FuncType::LOCAL);
  auto global_ = Call(blueprint_defined::FuncType::GLOBAL);
  member.function->AddBlueFunctionInfo(true);
  // Adding a parameter does not touch existing calls, so the pin is added by hand here. Parameter
  // 3 becomes pin 4 behind the target.
  local->_PinAdd(true, *ParamAt(*member.function->GetInputInfo(), 3));
  EXPECT_EQ(Names(*local, blueprint_defined::PIN_DATA_INPUT),
            (std::vector<std::string>{"class", "input1", "input2", "input3"}));
  // Taken before the deletion, when pin 2 is still input1, to show afterwards that its uid has
  // left the graph's lookup too.
  const std::int64_t removed = PinUid(local->inputs, 2);
  // The index counts parameters, not pins: 1 removes pin 2 of a local call, since the target is
  // skipped, but pin 1 of a global call further down.
  local->_PinDelete(true, 1);
  EXPECT_EQ(Names(*local, blueprint_defined::PIN_DATA_INPUT),
            (std::vector<std::string>{"class", "input2", "input3"}));
  EXPECT_FALSE(bp->bluePrintAllList.contains(removed)) << "the pin left the graph";
  // The remaining pins are renumbered without a gap: class, input2 and input3 now have argId 1, 2
  // and 3.
  for (std::int64_t i = 1; i <= 3; ++i) EXPECT_EQ(Pin(local->inputs, i)->rawget("argId"), value::Int(i));
  local->_PinDelete(false, 1);
  EXPECT_EQ(Names(*local, blueprint_defined::PIN_DATA_OUTPUT),
            (std::vector<std::string>{"output2", "output3"}));
  global_->_PinDelete(true, 1);
  EXPECT_EQ(Names(*global_, blueprint_defined::PIN_DATA_INPUT), (std::vector<std::string>{"input2"}));
  // Made directly rather than by a function, this parameter has no argUid. Adding a pin for it
  // raises an error, since the pin could not be tied to a parameter.
  auto unnumbered = BlueFunctionPinInfo::Make(Value(c.FloatType), false);
  EXPECT_EQ(testing::ErrorOf([&] { local->_PinAdd(true, *unnumbered); }), "pin.argUid == nil");
}

TEST_F(FunctionCallNodeTest, OnlyTheFourCallKindsAreCallNodes) {
  // The ids need not lead to an existing event or dispatcher: what counts is the node's type. A
  // creation that gave another type would cast to null and fail the check, because null is no call
  // node.
  for (std::int64_t kind : {blueprint_defined::FuncType::LOCAL, blueprint_defined::FuncType::GLOBAL,
                            blueprint_defined::FuncType::EVENT, blueprint_defined::FuncType::DISPATCHER}) {
    auto call = std::dynamic_pointer_cast<FuncCallNode>(bp->CreateCallFtnNode(
        0, 0,
        {value::Int(kind), Value("Blue_cls"), value::Int(1), value::Int(4), value::Int(1), value::Int(1)}));
    EXPECT_TRUE(IsCallNode(call.get())) << kind;
  }
  EXPECT_FALSE(IsCallNode(AddReader().get()));
  EXPECT_FALSE(IsCallNode(nullptr));
}

TEST_F(FunctionCallNodeTest, TheLibrariesLeaveForAPrefabAndComeBackWithTheirNewRoot) {
  tamrixcore::ScenePtr prefab = rt->Get<tamrixcore::Engine>().GetSceneManager().CreateScene("prefab");
  // Held by pointer so that the later comparison can show that the very same table moved over, not
  // a copy of its contents.
  const value::TablePtr libraries = sceneBlueprint->GetLibs();
  LibraryHandover handover;
  EXPECT_FALSE(handover.PushBlueLibToPrefab(prefab, scene))
      << "a scene without scene blueprint gives nothing";
  // Pushing takes the libraries out of the scene: its map is empty, and each function has lost its
  // root node and its listeners until the libraries are adopted elsewhere.
  ASSERT_TRUE(handover.PushBlueLibToPrefab(scene, prefab));
  EXPECT_TRUE(sceneBlueprint->GetLibs()->empty());
  EXPECT_TRUE(global.function->rawget(blueprint_defined::THIS).isAbsent())
      << "the functions left their scene";
  EXPECT_TRUE(global.function->GetRefactorList().empty());
  // Popping attaches the libraries to the prefab's scene. Its root had no scene blueprint, so one
  // is made there, and the functions' THIS now points to that new root.
  ASSERT_TRUE(handover.PopBlueLibFromPrefab(prefab, scene));
  std::shared_ptr<BlueScene> made = SceneBlueprintOf(Value(prefab->GetRootNode()));
  ASSERT_TRUE(made) << "the edit scene got a scene blueprint";
  EXPECT_EQ(made->GetLibs(), libraries) << "it adopted the map itself";
  EXPECT_EQ(global.function->rawget(blueprint_defined::THIS), Value(prefab->GetRootNode()));
  SetEditor(false);
  EXPECT_FALSE(handover.PushBlueLibToPrefab(prefab, scene)) << "editor mode only";
}

// ---- synchronisation in the editor ----

std::string Messages(const FuncCallNode& node) {
  return node.modifyMessage.value_or("");
}

// Edits to a function leave its calls unchanged until SyncEd; in between, the compile check fails.
// Message positions are pin indices, one above the parameter index for inputs because of the
// target.
TEST_F(FunctionCallNodeTest, SyncDeletesUnmatchedPinsAtTheirPlaceAndAddsTheNewParameters) {
  struct Case {
    int declared;  // input parameters before the change (named p1, p2, ...)
    int removed;   // the parameter removed
    bool addOne;   // a parameter "D" appended after the removal
    std::vector<std::string> pins;
    std::vector<std::string> messages;
  } const cases[] = {
      {2, 2, true, {"class", "p1", "D"}, {"pin[in][3] p2 is deleted", "pin[in][3] D is add"}},
      {3, 2, false, {"class", "p1", "p3"}, {"pin[in][3] p2 is deleted"}},
  };
  for (const Case& each : cases) {
    std::shared_ptr<BlueFunction> function = bp->CreateFunction();
    for (int i = 1; i <= each.declared; ++i) {
      function->AddBlueFunctionInfo(true);
      ParamAt(*function->GetInputInfo(), i)->_SetName("p" + std::to_string(i));
    }
    auto call = std::dynamic_pointer_cast<FuncCallNode>(
        bp->CreateCallFtnNode(0, 0,
                              {value::Int(blueprint_defined::FuncType::LOCAL),
                               Value("Blue_cls"),
                               value::Int(function->GetFuncId()),
                               {},
                               {},
                               {}}));
    ASSERT_TRUE(call);
    // Pin 2 is p1, which neither case removes, so its uid, and with it any links, has to survive
    // the synchronisation.
    const std::int64_t kept = PinUid(call->inputs, 2);
    function->DeleteBlueFunctionInfo(true, each.removed);
    // Adding returns the index of the new parameter, which is then used to fetch and name it.
    if (each.addOne) ParamAt(*function->GetInputInfo(), function->AddBlueFunctionInfo(true))->_SetName("D");
    // The parameters declared at creation plus the target pin: 3 in the first case, 4 in the
    // second.
    EXPECT_EQ(call->inputs->length(), each.declared + 1) << "the pins wait for the synchronisation";
    EXPECT_FALSE(call->_OnCompile());
    EXPECT_EQ(call->compileResult, "parameter is deleted, open and check it");
    call->SyncEd();
    EXPECT_EQ(Names(*call, blueprint_defined::PIN_DATA_INPUT), each.pins);
    EXPECT_EQ(PinUid(call->inputs, 2), kept) << "a matched pin stays";
    for (const std::string& message : each.messages)
      EXPECT_NE(Messages(*call).find(message), std::string::npos) << message;
    const std::string messages = Messages(*call);
    // Messages are separated by line breaks with none at the end, so breaks plus one is their
    // number. This catches extra messages, which the searches above would miss.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n') + 1, static_cast<long>(each.messages.size()))
        << messages;
    EXPECT_TRUE(call->_OnCompile()) << call->compileResult.value_or("");
  }
}

TEST_F(FunctionCallNodeTest, ARenamePassesTheCheckAndARetypeFailsItUntilSynchronised) {
  auto call = Call(blueprint_defined::FuncType::LOCAL);
  // Names are display text: the call still compiles, and SyncEd brings the title and pin names up
  // to date and reports old and new.
  member.function->SetName("Moved");
  ParamAt(*member.function->GetInputInfo(), 1)->_SetName("x");
  EXPECT_TRUE(call->_OnCompile()) << "names are not compared";
  call->SyncEd();
  EXPECT_EQ(call->GetDisplayName(), "Call Function Moved");
  EXPECT_NE(Messages(*call).find("function name change Swap -> Moved "), std::string::npos);
  EXPECT_NE(Messages(*call).find("pin[in][2] parameter name changed input1 -> x"), std::string::npos);

  // Parameter 2 is pin 3. Unlike a name, its type decides which values fit, so the check fails
  // until SyncEd gives the pin the new type and a literal of that type, here the zero vector.
  ParamAt(*member.function->GetInputInfo(), 2)->_SetCombo("vector3");
  EXPECT_FALSE(call->_OnCompile());
  EXPECT_EQ(call->compileResult, "parameter type is changed, open and check it");
  call->SyncEd();
  EXPECT_EQ(Rtti().GetRealTypeName(call->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(3)->rtti), "vector3");
  EXPECT_EQ(Pin(call->inputs, 3)->rawget("literal"), Value(maths::vector3(0, 0, 0))) << "the literal follows";
  EXPECT_NE(Messages(*call).find("pin[in][3] parameter input2 type changed FloatType -> vector3"),
            std::string::npos);

  // The function had three outputs, so the new one is output 4. Outputs have no target pin, and
  // the message therefore also says 4.
  member.function->AddBlueFunctionInfo(false);
  EXPECT_FALSE(call->_OnCompile());
  EXPECT_EQ(call->compileResult, "parameter is add, open and check it");
  call->SyncEd();
  EXPECT_NE(Messages(*call).find("pin[out][4] output4 is add"), std::string::npos);
  EXPECT_TRUE(call->_OnCompile()) << call->compileResult.value_or("");
}

TEST_F(FunctionCallNodeTest, AGoneCalleeFailsTheCheckWithItsTextAndKeepsThePins) {
  auto local = Call(blueprint_defined::FuncType::LOCAL);
  auto global_ = Call(blueprint_defined::FuncType::GLOBAL);
  // What a call describes itself by differs with its kind: a local call gives the record in the
  // class declaration, a global one the library function itself.
  EXPECT_EQ(local->GetInfo(), Value(Declared()));
  EXPECT_EQ(global_->GetInfo(), Value(global.function));
  const std::int64_t uid = member.function->GetFuncId();
  // The fixture still holds both function objects, so the failures below come from the missing
  // declaration and library, not from destroyed functions.
  bp->DeleteFunctionByIndex(blueprint_defined::FuncType::LOCAL, uid, {});
  sceneBlueprint->DeleteLibEd("Maths");
  struct Case {
    std::shared_ptr<FuncCallNode> call;
    std::string reason, info;
  } const cases[] = {
      {local, "function Swap is deleted in class Cls", "GetInfo LOCAL fail Blue_cls, " + std::to_string(uid)},
      {global_, "library is deleted", "GetInfo GLOBAL fail 4, 5"}};
  for (const Case& each : cases) {
    const std::int64_t pins = each.call->inputs->length();
    each.call->SyncEd();
    EXPECT_EQ(each.call->FailReason(), each.reason);
    // SyncEd has nothing to compare with when the callee is gone, and leaves the pins as they were
    // instead of treating all of them as deleted.
    EXPECT_EQ(each.call->inputs->length(), pins) << "the pins stay";
    EXPECT_FALSE(each.call->_OnCompile());
    EXPECT_EQ(each.call->compileResult, each.reason + ", open and check it");
    EXPECT_TRUE(each.call->GetInfo().isAbsent());
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, each.info)) << each.info;
  }
  // The callees are still gone at this point, yet compiling succeeds: the comparison with the
  // callee belongs to editor mode.
  SetEditor(false);
  for (const Case& each : cases)
    EXPECT_TRUE(each.call->_OnCompile()) << "outside the editor the check passes";
}

TEST_F(FunctionCallNodeTest, DeletingACallLeavesItsFunctionsListeners) {
  auto local = Call(blueprint_defined::FuncType::LOCAL);
  auto global_ = Call(blueprint_defined::FuncType::GLOBAL);
  for (const auto& [call, kind] : {std::pair{local, blueprint_defined::FuncType::LOCAL},
                                   std::pair{global_, blueprint_defined::FuncType::GLOBAL}}) {
    // A snapshot from before the deletion. Without it the later check could pass for a call that
    // had never been registered.
    const auto before = ListenersOf(kind);
    ASSERT_NE(std::find(before.begin(), before.end(), call), before.end());
    call->DeleteEd();
    const auto listeners = ListenersOf(kind);
    EXPECT_EQ(std::find(listeners.begin(), listeners.end(), call), listeners.end());
    // Deletion also clears the function id, so the node no longer refers to its former callee.
    EXPECT_TRUE(call->ftnUid.isAbsent());
  }
  // A second deletion of the same call finds no function to leave and ends in a warning rather
  // than an error.
  global_->DeleteEd();
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "library function deleted before"));
}

}  // namespace
}  // namespace glimmora::blueprint
