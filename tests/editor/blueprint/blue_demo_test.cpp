/*
 * Checks the scripted self-test that edits a blueprint step by step through editor commands. The
 * fixture builds an empty blueprint on the cube, starts play so that the game scene gets its copy,
 * and makes the demo object over both. The tests then call the demo's script methods, TDD for a
 * whole run or Step for one step, and judge it by its step index, the graph's node and link lists,
 * the pin types, the log and the undo history. Two derived fixtures change one condition of the
 * setup each, to show how a run stops early.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/blue_single.h"
#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint_defined/bluedefined.h"
#include "blueprint_nodes/install.h"
#include "core/object_model.h"
#include "core/types/script_types.h"
#include "editor/blueprint/blue_demo.h"
#include "editor/blueprint/blue_wrap.h"
#include "editor/blueprint/install.h"
#include "editorscripts/content_paths.h"
#include "editorscripts/editor_scene_fixture.h"
#include "editorscripts/script_modules.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/script_component.h"
#include "value/function.h"
#include "value/text_form.h"

namespace glimmora::editor::blueprint {
namespace {

namespace bd = blueprint_defined;
namespace bp = ::glimmora::blueprint;
using corelib::LogLevel;
using value::Value;
using value::Values;

// The blueprint component is found by this path in the edit scene, both by the commands and by
// Graph().
constexpr const char* kComponent = "scene/cube/BlueprintComponent";

// The cube of the editor scene holds an empty blueprint (made through the editor's commands) whose
// game copy the play made; a self-test over it.
class BlueDemoTest : public editorscripts::EditorScene {
 protected:
  // The order matters: the libraries are installed first, then a derived fixture may replace node
  // classes, then the blueprint is made. Play starts after that, because the game scene's copy has
  // to contain the blueprint, and the demo is made last, over the finished graph.
  void SetUp() override {
    EditorScene::SetUp();
    runtime_->Install(blueprint_nodes::kLibrary);
    runtime_->Install(kLibrary);
    BeforeBlueprint();
    ASSERT_FALSE(
        Command("create_component_command", {Value("scene/cube"), Value("BlueprintComponent")}).raised);
    ASSERT_FALSE(
        Command("add_blueprint_class_command", {Value(kComponent), Value(bd::BlueprintScriptPath)}).raised);
    // Stops here if the commands ran without raising but left no blueprint behind; the demo below
    // is built on it.
    ASSERT_TRUE(Graph());
    if (Played()) scenes().SetPlay(true);
    const Value wrap(MakeBlueWrap(*runtime_, Value(kComponent)));
    demo = Value(MakeBlueDemo(*runtime_, wrap, editorscripts::FindContent(*scenes().EditScene(), kComponent),
                              Value(Graph())));
  }
  // Hook for a derived fixture to change the node classes before the blueprint exists.
  virtual void BeforeBlueprint() {}
  // Hook that decides whether play is started; returning false leaves the game scene without a
  // copy of the blueprint.
  virtual bool Played() const { return true; }

  editorscripts::CommandOutcome Command(const std::string& name, const Values& args) {
    return editorscripts::RunCommand(*runtime_, editorscripts::CommandClass(*runtime_, name), args);
  }
  // Looks the blueprint up afresh on each call instead of keeping a pointer. Gives null if the
  // component is missing or its instance is not a blueprint.
  std::shared_ptr<bp::BluePrint> Graph() {
    auto component = editorscripts::FindContent(*scenes().EditScene(), kComponent)
                         .asHandleOf<tamrixcore::BlueprintComponent>();
    return component ? std::dynamic_pointer_cast<bp::BluePrint>(
                           component->GetScript(bd::BlueprintInstanceKey).asTable())
                     : nullptr;
  }
  // Calls a method of the demo by its script name and gives the first result, or an absent value
  // if nothing was returned.
  Value Call(const char* method, const Values& args = {}) {
    const Values out = core::CallMethod(demo, method, args);
    return out.empty() ? Value() : out.front();
  }
  // Reads the field directly from the demo's table; -1 stands for a field that is missing or not
  // an integer.
  std::int64_t StepIndex() { return demo.tablePointer()->rawget("stepIndex").asInteger().value_or(-1); }
  // The warnings written while `run` runs.
  template <class Run>
  std::vector<std::string> Warnings(Run run, std::vector<std::string>* errors = nullptr) {
    // The capture has to exist before run is called, or the first lines would be missed. Error
    // lines are appended to the caller's list, which is not cleared.
    corelib::LogCapture capture;
    run();
    std::vector<std::string> warnings;
    for (const corelib::LogCapture::Line& line : capture.Lines()) {
      if (line.level == LogLevel::Warning) warnings.push_back(line.text);
      if (errors && line.level == LogLevel::Error) errors->push_back(line.text);
    }
    return warnings;
  }
  // The dump of the edited blueprint, each line as the log wrote it.
  std::vector<std::string> Dump() {
    // The dumper answers through the log, so its lines are collected there. Lines of every level
    // are kept, in the order written.
    corelib::LogCapture capture;
    const Value dumper = runtime_->Get<bp::BlueSingle>().GetDumper();
    value::Call(dumper.tablePointer()->rawget("dump"), {Value(Graph())});
    std::vector<std::string> lines;
    for (const corelib::LogCapture::Line& line : capture.Lines()) lines.push_back(line.text);
    return lines;
  }
  // The lines without the object identities they print.
  static std::vector<std::string> Masked(std::vector<std::string> lines) {
    // Everything from the identity to the end of the line is replaced, so two dumps can be
    // compared even where an object was made anew.
    for (std::string& line : lines)
      if (const std::size_t at = line.find("table: 0x"); at != std::string::npos)
        line = line.substr(0, at) + "(identity)";
    return lines;
  }
  static bool Ends(const std::vector<std::string>& lines, const std::vector<std::string>& last) {
    // Compares from the back. The size check comes first, since equal() would otherwise read past
    // the start of a shorter list.
    return lines.size() >= last.size() && std::equal(last.rbegin(), last.rend(), lines.rbegin());
  }
  static std::size_t Count(const std::vector<std::string>& lines, std::string_view part) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(part) != std::string::npos; });
  }

  Value demo;
};

TEST_F(BlueDemoTest, ACompleteRunPlaysTheTwentySevenStepsAndLeavesTheWholeProgram) {
  std::vector<std::string> errors;
  const std::vector<std::string> warnings = Warnings([&] { Call("TDD"); }, &errors);
  EXPECT_EQ(StepIndex(), 27);
  EXPECT_TRUE(Call("IsTestDone").truthy());
  EXPECT_FALSE(Call("IsTestStep").truthy());
  EXPECT_TRUE(Ends(warnings, {"", "", "End Demo", "demo tdd end with total step 27"}));
  EXPECT_EQ(Count(warnings, "Begin Demo"), 1u);
  EXPECT_EQ(Count(errors, "[TDD]"), 0u) << "no check failed";
  EXPECT_EQ(Count(errors, "[_GetGameInstance]"), 0u);
  const std::shared_ptr<bp::BluePrint> graph = Graph();
  EXPECT_EQ(graph->bluePrintNodeList->count(), 20u);
  EXPECT_EQ(graph->bluePrintVariableList->count(), 1u);
  // The collected errors serve as the message of the checks below, so a failed command shows up
  // next to the wrong count.
  std::string logged;
  for (const std::string& error : errors) logged += error + "\n";
  EXPECT_EQ(graph->bluePrintLinkList->count(), 24u) << logged;
  // The variable took the boolean type; its id name stays, refused once it was made.
  const auto variable = graph->bluePrintVariableList->rawget(1).asTable();
  ASSERT_TRUE(variable);
  EXPECT_EQ(variable->get("base_rtti_name"), Value("BoolType"));
  // The demo tries to rename the variable to mTDDVarBool after it was set up. The name must not
  // have changed, and the refusal is logged exactly once.
  EXPECT_NE(variable->get("name"), Value("mTDDVarBool"));
  EXPECT_EQ(Count(errors, "BlueVariableInfo:_SetName refuse to change name after setup"), 1u) << logged;
  EXPECT_EQ(Count(errors, "BlueDemo: set_script_value_by_keys_command base_rtti_name"), 0u) << logged;
  const auto array =
      std::dynamic_pointer_cast<bp::BlueNode>(demo.tablePointer()->rawget("makeArrayNode").asTable());
  ASSERT_TRUE(array);
  EXPECT_EQ(array->inputs->length(), 4) << "four inputs again after step 11";
}

// The type of the k-th pin of a list of a node the self-test keeps in a field, by its registry name.
std::string PinTypeOf(const Value& demo, const char* field, const char* list, std::int64_t k) {
  // A missing node, list or pin gives "none", so it shows as a plain mismatch in the calling check
  // instead of a crash. The type is asked of the node for that very pin, so a type taken on
  // through a link is seen, not only the one declared by the class.
  const auto node = std::dynamic_pointer_cast<bp::BlueNode>(demo.tablePointer()->rawget(field).asTable());
  const value::TablePtr pins = node ? node->get(list).asTable() : nullptr;
  const value::TablePtr pin = pins ? pins->rawget(k).asTable() : nullptr;
  return pin ? runtime::Current().Get<bp::BlueRtti>().GetRealTypeName(node->GetPinInfoByPin(*pin).rtti)
             : "none";
}

TEST_F(BlueDemoTest, LinksSpecialiseTheArrayAndTheLoopAndTheirLastUnlinkTurnsThemBack) {
  // The types expected after a given number of steps. A null loop means that the loop's pin is not
  // checked at that point.
  struct Check {
    int afterStep;
    const char* array;  // the array node's first input
    const char* loop;   // the loop's element output
  };
  // The entries must stay in rising order of steps, because one demo is carried through them all
  // and cannot go back.
  const Check checks[] = {
      {14, "FloatType", nullptr},  // one input unlinked: the array keeps its type
      {15, "AnyType", nullptr},    // no input linked: the any type again
      {19, "FloatType", "FloatType"}, {20, "FloatType", "AnyType"},  // the loop unlinked from the array
      {24, "FloatType", "FloatType"},  // its element output unlinked: the loop keeps its type
      {25, "FloatType", "AnyType"},    // its input unlinked
      {26, "FloatType", "AnyType"},    // a link of its output does not specialise it
      {27, "FloatType", "FloatType"},
  };
  int step = 0;
  for (const Check& check : checks) {
    // Advances only by the difference: from the entry for 15 to the one for 19 it makes four
    // steps.
    while (step < check.afterStep) {
      Call("Step");
      ++step;
    }
    SCOPED_TRACE("after step " + std::to_string(step));
    EXPECT_EQ(PinTypeOf(demo, "makeArrayNode", "inputs", 1), check.array);
    if (check.loop) {
      EXPECT_EQ(PinTypeOf(demo, "forloop", "outputs", 1), check.loop);
    }
  }
}

TEST_F(BlueDemoTest, StepByStepTheRunEndsAfterTheLastStepAndALaterStepOnlyEndsTheDemoAgain) {
  std::vector<std::string> warnings;
  for (int i = 0; i < kDemoSteps; ++i) {
    warnings = Warnings([&] { Call("Step"); });
    // The last step is left out here, because it ends the demo and turns both answers round.
    if (i + 1 < kDemoSteps) {
      EXPECT_TRUE(Call("IsTestStep").truthy()) << "after step " << i + 1;
      EXPECT_FALSE(Call("IsTestDone").truthy());
    }
  }
  // A stepped run ends with a count of 28 where TDD reports 27, and one more Step below still
  // raises it to 29, although it edits nothing.
  EXPECT_TRUE(Ends(warnings, {"End Demo", "demo step end with total step 28"}));
  EXPECT_FALSE(Call("IsTestStep").truthy());
  EXPECT_TRUE(Call("IsTestDone").truthy());
  const std::size_t nodes = Graph()->bluePrintNodeList->count();
  warnings = Warnings([&] { Call("Step"); });
  EXPECT_EQ(warnings, (std::vector<std::string>{"", "", "End Demo", "demo step end with total step 29"}));
  EXPECT_EQ(Graph()->bluePrintNodeList->count(), nodes) << "no edit";
}

TEST_F(BlueDemoTest, ARunAfterACompletedSteppedRunEndsAtOnce) {
  for (int i = 0; i < kDemoSteps; ++i) Call("Step");
  const std::size_t links = Graph()->bluePrintLinkList->count();
  // The whole list of warnings is compared, so any step still played would show up. The count
  // stays at 28: TDD finds the demo finished and only ends it.
  EXPECT_EQ(Warnings([&] { Call("TDD"); }),
            (std::vector<std::string>{"", "", "End Demo", "demo tdd end with total step 28"}));
  EXPECT_EQ(Graph()->bluePrintLinkList->count(), links);
}

TEST_F(BlueDemoTest, UndoingEveryCommandGivesBackTheBlueprintBeforeTheRunAndRedoingThemTheBlueprintAfterIt) {
  const std::vector<std::string> before = Dump();
  // The setup's own commands are in the history too, so the count before the run marks where
  // undoing has to stop.
  const Value count = Run("return require('window.editor.command.command_manager').UndoCount()");
  Call("TDD");
  const Value after = Run("return require('window.editor.command.command_manager').UndoCount()");
  ASSERT_GT(after.asInteger().value_or(0), count.asInteger().value_or(0));
  // Masked already here, because it is compared with the dump after the redo, where new objects
  // print other identities.
  const std::vector<std::string> done = Masked(Dump());
  // One undo per command of the run: if the counts were 2 and 50, the loop would make 48 steps.
  // Going further would take away the blueprint itself.
  for (std::int64_t i = *count.asInteger(); i < *after.asInteger(); ++i)
    ASSERT_TRUE(editorscripts::StepHistory(*runtime_, false).answer.truthy()) << "undo " << i;
  // Compared without masking, so even the identities printed have to be those from before the run.
  EXPECT_EQ(Dump(), before);
  for (std::int64_t i = *count.asInteger(); i < *after.asInteger(); ++i)
    ASSERT_TRUE(editorscripts::StepHistory(*runtime_, true).answer.truthy()) << "redo " << i;
  EXPECT_EQ(Masked(Dump()), done) << "object identities aside (a redone variable is a new object)";
}

// The array node's path names a class whose inputs cannot grow.
class FixedArrayDemo : public BlueDemoTest {
  void BeforeBlueprint() override {
    // A plain node with one registered input and no way to add more. It is registered under the
    // path from which the demo takes its array node, and before the blueprint is made, so the demo
    // gets this class instead.
    auto fixed = bp::BlueNodeClass::Define<bp::BlueNode>();
    fixed->SetFunctionName("Fixed Array");
    const auto& types = core::types::ScriptTypes();
    fixed->RegisterInput(1, Value(std::static_pointer_cast<value::Table>(types.AnyType)), "[1]");
    fixed->RegisterOutput(1, Value(std::static_pointer_cast<value::Table>(types.AnyArrayType)), "result");
    runtime_->Get<bp::BlueNodeClasses>().Register("bluecore.bluenodes.array.make_array", fixed);
  }
};

TEST_F(FixedArrayDemo, AnArrayThatCannotGrowEndsTheRunAfterStepNineWithTheDump) {
  std::vector<std::string> errors;
  const std::vector<std::string> warnings = Warnings([&] { Call("TDD"); }, &errors);
  EXPECT_EQ(warnings.back(), "demo tdd end with total step 9");
  // The run gives up without the closing "End Demo" lines, yet it counts as done below; only the
  // step index of 9 and the one error tell it from a complete run.
  EXPECT_EQ(Count(warnings, "End Demo"), 0u);
  EXPECT_EQ(Count(errors, "[TDD] fail make_array:CanCreateMoreInput "), 1u);
  EXPECT_TRUE(Call("IsTestDone").truthy());
  EXPECT_EQ(StepIndex(), 9);
}

// No play made a game copy after the blueprint was made: the game scene's cube holds none.
class NoGameCopyDemo : public BlueDemoTest {
  bool Played() const override { return false; }
};

TEST_F(NoGameCopyDemo, WithoutAGameInstanceTheRunStopsNotDoneAndEditsNothingMore) {
  std::vector<std::string> errors;
  const std::vector<std::string> warnings = Warnings([&] { Call("TDD"); }, &errors);
  EXPECT_EQ(Count(errors, "[_GetGameInstance] blueprint in game not found "), 1u);
  // Unlike a failed check, a missing game copy leaves the run unfinished: no closing line is
  // written and the index stays at 1.
  EXPECT_FALSE(Call("IsTestDone").truthy());
  EXPECT_EQ(StepIndex(), 1);
  EXPECT_EQ(Count(warnings, "demo tdd end"), 0u);
  EXPECT_EQ(Graph()->bluePrintNodeList->count(), 8u) << "step 1's nodes, nothing after";
  // Asked directly, the lookup also gives an absent value, which shows that the missing copy is
  // what stopped the run.
  EXPECT_TRUE(Call("_GetGameInstance").isAbsent());
}

}  // namespace
}  // namespace glimmora::editor::blueprint
