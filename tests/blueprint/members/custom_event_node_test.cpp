/*
 * Checks the custom event node, whose parameters appear as data outputs behind a leading
 * "delegate" output, so parameter n sits at output n + 1. Parameters are edited through the
 * blueprint, the node or the parameter object, and the tests check that the outputs and the
 * attached ParamListener follow. Later tests rebuild a node from its stored members and raise the
 * event in a compiled, running blueprint.
 */
#include "blueprint/members/custom_event_node.h"

#include <gtest/gtest.h>

#include "blueprint/core/builtin_types.h"
#include "blueprint/graph/graph_fixture.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using testing::ProbeNode;
using value::Value;

// A listener that records what its owner told it.
class Recorder : public ParamListener {
 public:
  void EditorPinDelete(bool input, std::int64_t position) override { deleted.emplace_back(input, position); }
  void EditorPinAdd(bool, const BlueFunctionPinInfoPtr& info) override { added.push_back(info->GetName()); }
  void NameChanged(const std::string& from, const std::string& to) override {
    renamed.push_back(from + ">" + to);
  }
  void InfoChange(std::int64_t position, std::int64_t property, const Value&, bool) override {
    changed.emplace_back(position, property);
  }
  std::vector<std::pair<bool, std::int64_t>> deleted, changed;
  std::vector<std::string> added, renamed;
};

class CustomEventTest : public GraphTest {
 protected:
  std::shared_ptr<CustomEventNode> Create(const std::string& name = "OnHit") {
    return std::dynamic_pointer_cast<CustomEventNode>(bp->CreateCustomEventNodeEd(10, 20, name));
  }
  // Collects the names in the order PinInfos yields them, so comparisons check the order of the
  // pins as well.
  static std::vector<std::string> OutputNames(const CustomEventNode& node) {
    std::vector<std::string> names;
    for (const auto& [argId, info] : node.PinInfos(blueprint_defined::PIN_DATA_OUTPUT))
      names.push_back(info->name);
    return names;
  }
};

TEST_F(CustomEventTest, ANewNodeHasTheDelegateAndExecOutputsAndItsName) {
  auto node = Create("OnHit");
  ASSERT_TRUE(node);
  EXPECT_EQ(node->GetDisplayName(), "OnHit");
  EXPECT_EQ(node->outputs->length(), 1);
  EXPECT_EQ(node->execOutputs->length(), 1);
  EXPECT_EQ(node->inputs->length() + node->execInputs->length(), 0);
  EXPECT_EQ(OutputNames(*node), std::vector<std::string>{"delegate"});
  EXPECT_EQ(node->PinInfos(blueprint_defined::PIN_EXEC_OUTPUT).at(1)->tips, "Execute");
  EXPECT_EQ(node->PinInfos(blueprint_defined::PIN_DATA_OUTPUT).at(1)->rtti, node->GetSignature());
  EXPECT_EQ(bp->GetCustomEventNodes(), std::vector<BlueNodePtr>{node});
  EXPECT_FALSE(node->IsAllowDuplicate()) << "a custom event cannot be copied";
}

TEST_F(CustomEventTest, NewParametersAreNumberedVectorsWithFreshUids) {
  auto node = Create();
  auto recorder = std::make_shared<Recorder>();
  node->AddRefactor(recorder);
  std::vector<std::int64_t> pins;
  for (int i = 0; i < 3; ++i) pins.push_back(bp->AddArgForCustomEventEd(node->uid));
  EXPECT_EQ(OutputNames(*node),
            (std::vector<std::string>{"delegate", "New Param 1", "New Param 2", "New Param 3"}));
  // Output 1 is the delegate, so the three parameters are outputs 2 to 4; a new one starts as a
  // vector3.
  for (std::int64_t argId = 2; argId <= 4; ++argId)
    EXPECT_EQ(node->PinInfos(blueprint_defined::PIN_DATA_OUTPUT).at(argId)->rtti, MathsType("vector3"));
  EXPECT_EQ(recorder->added, (std::vector<std::string>{"New Param 1", "New Param 2", "New Param 3"}));
  // ParamAt counts parameters only: the third one belongs to output 4, whose pin uid is pins[2].
  BlueFunctionPinInfoPtr third = ParamAt(*node->GetInputInfo(), 3);
  EXPECT_EQ(third->GetTips(), "No Tips");
  EXPECT_EQ(third->GetArgUid(), pins[2] + 1) << "the pin's uid is drawn before the parameter's";
  EXPECT_EQ(bp->GetPinById(pins[2]), node->outputs->rawget(4).asTable());
  EXPECT_FALSE(bp->CanDelete(pins[2]));
}

TEST_F(CustomEventTest, RemovingTheMiddleParameterRenumbersTheOutputsAndDropsItsLinks) {
  auto node = Create();
  for (int i = 0; i < 3; ++i) node->AddArgumentEd();
  auto reader = AddReader();
  // Output 3 is parameter 2, the one removed below, so this link has to vanish with its pin.
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(node->outputs, 3), PinUid(reader->inputs, 1)));
  auto recorder = std::make_shared<Recorder>();
  node->AddRefactor(recorder);
  bp->RemoveArgForCustomEventEd(node->uid, 2);
  EXPECT_EQ(OutputNames(*node), (std::vector<std::string>{"delegate", "New Param 1", "New Param 3"}));
  ASSERT_EQ(node->outputs->length(), 3);
  // The outputs close up: New Param 3 moves from 4 to 3, and its argId has to move along both in
  // the pin table and in the pin info.
  for (std::int64_t i = 1; i <= 3; ++i) EXPECT_EQ(Pin(node->outputs, i)->rawget("argId"), value::Int(i));
  EXPECT_EQ(node->PinInfos(blueprint_defined::PIN_DATA_OUTPUT).at(3)->argId, 3);
  EXPECT_EQ(bp->GetLinkList()->count(), 0u);
  // Listeners get the parameter position, 2, while the log line names the output, 3. The flag is
  // true for input: a parameter is an input of the event even though its node shows it as an
  // output.
  EXPECT_EQ(recorder->deleted, (std::vector<std::pair<bool, std::int64_t>>{{true, 2}}));
  EXPECT_TRUE(log.Contains("RemoveArgumentEd 3"));
}

TEST_F(CustomEventTest, APanelChangeRetypesTheOutputAndTellsTheListeners) {
  auto node = Create();
  node->AddArgumentEd();
  auto recorder = std::make_shared<Recorder>();
  node->AddRefactor(recorder);
  // The test changes only the parameter object; the node has to pick the change up itself, and
  // each change reaches the listener as its own notification.
  BlueFunctionPinInfoPtr param = ParamAt(*node->GetInputInfo(), 1);
  param->ChangeName("force");
  param->ChangeRtti(Value(c.FloatType), false);
  EXPECT_EQ(node->PinInfos(blueprint_defined::PIN_DATA_OUTPUT).at(2)->name, "force");
  EXPECT_EQ(node->PinInfos(blueprint_defined::PIN_DATA_OUTPUT).at(2)->rtti, Value(c.FloatType));
  EXPECT_EQ(recorder->changed,
            (std::vector<std::pair<bool, std::int64_t>>{{1, blueprint_defined::FuncInfoProp::Name},
                                                        {1, blueprint_defined::FuncInfoProp::BaseType}}));
}

TEST_F(CustomEventTest, TheEventNameFollowsTheUidAcrossRenameAndReload) {
  auto node = Create("OnHit"), other = Create("OnMiss");
  node->AddArgumentEd();
  auto recorder = std::make_shared<Recorder>();
  node->AddRefactor(recorder);
  // The event name is built from the uid, so a node with uid 12 keeps the prefix followed by 12
  // whatever its display name becomes. A caller that holds the name is not affected by a rename.
  const std::string name = std::string(blueprint_defined::EVENT_PREFIX) + std::to_string(node->uid);
  EXPECT_EQ(node->GetEventName(), name);
  EXPECT_NE(other->GetEventName(), name);
  node->_SetName("OnStrike");
  EXPECT_EQ(node->GetEventName(), name);
  EXPECT_EQ(recorder->renamed, std::vector<std::string>{"OnHit>OnStrike"});

  // A new node of the same class receives just the listed members, as if read from storage. After
  // _OnDeserialize its names, its pin infos and the blueprint's event list have to be right again.
  auto loaded = std::dynamic_pointer_cast<CustomEventNode>(node->cls().New(bp));
  for (const char* member : {"uid", "nodeName", "_inputInfoArray", "outputs", "execOutputs"})
    loaded->rawset(member, node->rawget(member));
  loaded->_OnDeserialize();
  EXPECT_EQ(loaded->GetEventName(), name);
  EXPECT_EQ(loaded->GetDisplayName(), "OnStrike");
  EXPECT_EQ(OutputNames(*loaded), (std::vector<std::string>{"delegate", "New Param 1"}));
  EXPECT_EQ(bp->GetCustomEventNodes().back(), loaded);
}

TEST_F(CustomEventTest, ACallBindsItsArgumentsByPosition) {
  auto node = Create();
  node->AddArgumentEd();
  node->AddArgumentEd();
  auto reader = AddReader();
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(node->outputs, 2), PinUid(reader->inputs, 1)));
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(node->outputs, 3), PinUid(reader->inputs, 2)));
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(node->execOutputs, 1), PinUid(reader->execInputs, 1)));
  ASSERT_TRUE(bp->CompileCode());
  bp->Run();
  bp->isFirstUpdate = false;
  const std::string name = *node->GetEventName();
  // `given` holds the arguments passed and `seen` what the reader's two inputs get. A missing
  // argument arrives as an absent value and a surplus one is dropped: {a} is seen as {a, absent},
  // {a, b, c} as {a, b}. The order matters too: the second case shows that the b of the first call
  // does not linger.
  struct Case {
    value::Values given, seen;
  } cases[] = {{{Value("a"), Value("b")}, {Value("a"), Value("b")}},
               {{Value("a")}, {Value("a"), Value()}},
               {{Value("a"), Value("b"), Value("c")}, {Value("a"), Value("b")}}};
  for (const Case& each : cases) {
    ASSERT_TRUE(bp->CallEntry(name, Value(value::Table::List(each.given))));
    EXPECT_EQ(reader->seen, each.seen);
  }
  EXPECT_EQ(node->GetOutputByIndex(1), Value(node)) << "output 1 is the node itself";
}

}  // namespace
}  // namespace glimmora::blueprint
