/*
 * Drives the animation commands through their edge cases: ids that lead to no component, missing
 * states and clips, a negative index, undo followed by redo, and scenes saved and opened again.
 * Most tests take the machine's text with Snapshot, run a command by module name through Do, and
 * compare the text again after the command and after Undo. Where the machine's text cannot show
 * the difference, a Lua script swaps in a counting component or counting command brackets. Each
 * test starts from the fixture's freshly built machine, so a loop inside one test must leave it
 * unchanged or call Reset.
 */
#include <gtest/gtest.h>

#include <string>

#include "animation_scene_fixture.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::editor::commands {
namespace {

using value::Value;
using value::Values;

using CommandEdges = AnimationScene;

Value T(const std::string& text) {
  return Value(text);
}

// Every command, built with arguments that would change the fixture's machine, and the result
// field a query starts with.
struct AnyCommand {
  // The last name of the module only; Do puts kFolder in front of it.
  const char* module;
  // The component's id is left out here, because the test tries several ids and puts each one
  // first.
  Values args;
  // Null for a command that is no query, which skips the check of a result field.
  const char* field = nullptr;
  // The default is the absent value: such a query must not have set its field at all, while others
  // start with false or an empty text.
  Value initial = {};
};

// The arguments name items the fixture really has, with values unlike the stored ones. For
// example, 0.75 stands against the 0.25 s of "tab" and "sb" against the default state "sa", so a
// command that reached the machine by mistake would alter the snapshot.
std::vector<AnyCommand> AllCommands() {
  const Value zero = value::Int(0);
  return {
      {"create_statemachine_command", {}},
      {"run_statemachine_cmd", {}},
      {"stop_statemachine_command", {}},
      {"is_statemachine_running_command", {}, "_isRunning", value::Bool(false)},
      {"create_state_command", {}},
      {"delete_state_command", {T("sb")}},
      {"change_state_name_command", {T("sa"), T("Start")}},
      {"set_default_state_command", {zero, T("sb")}},
      {"state_select_animation_cmd", {T("wave"), T("sa")}},
      {"create_transition_command", {T("sa"), T("sc")}},
      {"delete_transition_command", {T("tab")}},
      {"set_exittime_command", {T("tab"), value::Num(1.5)}},
      {"set_fadingtime", {T("tab"), value::Num(0.75)}},
      {"isintransition_command", {T("tab")}, "_isTransition", value::Bool(false)},
      {"create_condition_command", {zero, T("tab")}},
      {"delete_condition_command", {zero, T("tab"), zero}},
      {"condition_property_change_command", {zero, T("tab"), T("c2"), T("ExitTime"), value::Num(2.0)}},
      {"set_parameter_to_condition_command", {zero, T("tab"), T("c2"), T("pspeed")}},
      {"get_conditions_cmd", {zero, T("tab")}, "_Conditions"},
      {"create_parameter_command", {value::Int(3)}},
      {"delete_parameter_command", {zero, T("pgo"), T("tab")}},
      {"parameter_property_change_command", {zero, T("pgo"), T("BoolValue"), value::Bool(true)}},
      {"get_parameters_command", {value::Int(1)}, "_parameters"},
      {"get_param_names_command", {zero}, "_names"},
      {"get_parameter_name_command", {zero, value::Int(1)}, "_name", T("")},
      {"get_parameter_type", {zero, value::Int(1)}, "_pt"},
  };
}

TEST_F(CommandEdges, WithoutAComponentNothingChangesAndQueriesKeepTheirFirstResult) {
  // "scene/model" is a real node, but it holds only a transform, so finding the node must not be
  // taken for finding the component.
  for (const Value& id : {Value(), T("scene/nothing"), T("scene/model"), T("no such id")}) {
    for (const AnyCommand& c : AllCommands()) {
      SCOPED_TRACE(std::string(c.module) + " with " + value::ToText(id));
      Anim()->RunStateMachines();  // so that stopping would show
      const std::string before = Snapshot();
      Values args{id};
      args.insert(args.end(), c.args.begin(), c.args.end());
      const Value command = Do(c.module, args);
      ASSERT_TRUE(command.isTable());
      EXPECT_EQ(Snapshot(), before);
      if (c.field) {
        EXPECT_EQ(CommandField(command, c.field), c.initial);
      }
      // Undo has to answer true even for a command that found no component, and it must not touch
      // the machine either.
      ASSERT_TRUE(Undo());
      EXPECT_EQ(Snapshot(), before);
    }
  }
}

TEST_F(CommandEdges, TheComponentIsFoundByItsIdItsPathOrItsNodesPath) {
  const std::string componentPath = std::string(kAnimPath) + "/AnimationComponent";
  for (const std::string& id : {Anim()->GetStaticID(), componentPath, std::string(kAnimPath)}) {
    SCOPED_TRACE(id);
    const Value names = CommandField(Do("get_param_names_command", {T(id), value::Int(0)}), "_names");
    ASSERT_TRUE(names.tablePointer());
    // The fixture makes two parameters, "go" and "speed", so a length of 2 shows that its
    // component was reached.
    EXPECT_EQ(names.tablePointer()->length(), 2);
  }
}

// A component stand-in that counts what it is asked.
constexpr const char* kCounting = R"lua(
  local manager = require("window.editor.command.command_manager")
  local folder = "common.script.orvelcore.command.commands.animationcomponent."
  local asked = {}
  local component = {}
  function component:GetParameterName(machine, index)
    asked[#asked + 1] = "GetParameterName " .. machine .. " " .. index
    return "name" .. index
  end
  function component:RemoveParameter(machine, parameter, transition)
    asked[#asked + 1] = "RemoveParameter " .. machine .. " " .. parameter .. " '" .. transition .. "'"
    return false
  end
  local function run(module, ...)
    local c = require(folder .. module)(...)
    c.FindComponent = function() return component end
    manager.DoIt(c)
    return c
  end
)lua";

TEST_F(CommandEdges, AParameterNameBelowZeroIsEmptyWithoutAskingTheComponent) {
  const Value answer = Script(std::string(kCounting) + R"lua(
    local below = run("get_parameter_name_command", "anim", 0, -1)
    local found = run("get_parameter_name_command", "anim", 0, 2)
    return below._name .. "|" .. found._name .. "|" .. table.concat(asked, ","))lua");
  // Index -1 gives the empty text before the first bar and adds no entry to asked; index 2 gives
  // "name2" and the single recorded call.
  EXPECT_EQ(answer, T("|name2|GetParameterName 0 2"));
  const Value none = Do("get_parameter_name_command", {T("scene/nothing"), value::Int(0), value::Int(0)});
  EXPECT_EQ(CommandField(none, "_name"), T(""));
}

TEST_F(CommandEdges, DeletingAParameterWithoutATransitionPassesAnEmptyTransitionId) {
  const Value answer = Script(std::string(kCounting) + R"lua(
    run("delete_parameter_command", "anim", 0, "pgo")
    run("delete_parameter_command", "anim", 0, "pgo", "tab")
    run("delete_parameter_command", "anim", 0)
    return table.concat(asked, ","))lua");
  // Three commands ran but only two calls are listed: without a parameter id the component is not
  // asked.
  EXPECT_EQ(answer, T("RemoveParameter 0 pgo '',RemoveParameter 0 pgo 'tab'"));
}

TEST_F(CommandEdges, ATransitionToAMissingStateIsNotMadeAndItsUndoRemovesNothing) {
  const std::string before = Snapshot();
  Do("create_transition_command", {T(kAnimPath), T("sa"), T("nowhere")});
  EXPECT_EQ(Snapshot(), before);
  // The undo must not take away "tab" or "tbc" in place of the transition that was not made.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CommandEdges, AStateMadeAgainAfterAnUndoHasTheFirstRunsId) {
  const Value command = Do("create_state_command", {T(kAnimPath)});
  // A new state is appended, so the last one is the command's.
  const std::string id = Machine().States.back()->GetStaticID();
  ASSERT_EQ(CommandField(command, "staticId"), T(id));
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(Anim()->GetStateById(0, id));
  // Other commands name states by id, so a state made again under a new id would be lost to those
  // later in the history.
  ASSERT_TRUE(Redo());
  ASSERT_EQ(Machine().States.size(), 4u);
  EXPECT_EQ(Machine().States.back()->GetStaticID(), id);
}

TEST_F(CommandEdges, ExitAndFadingTimesChangeOnlyTheirOwnValue) {
  struct Case {
    const char* module;
    const char* from;  // the snapshot's line before, and after
    const char* to;
  } cases[] = {
      {"set_exittime_command", "  condition condition1 0 0\n  condition c2",
       "  condition condition1 0 1.5\n  condition c2"},
      {"set_fadingtime", "tab sa>sb 0.25", "tab sa>sb 1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    Reset();
    std::string expected = Snapshot();
    ASSERT_NE(expected.find(c.from), std::string::npos);
    // The whole snapshot with one replacement is the expectation, so a change anywhere else fails
    // too. The exit time belongs to the first condition: condition1 goes from 0 to 1.5 while c2
    // keeps its 0.5.
    expected.replace(expected.find(c.from), std::string(c.from).size(), c.to);
    Do(c.module, {T(kAnimPath), T("tab"), value::Num(1.5)});
    EXPECT_EQ(Snapshot(), expected);
  }
  // A transition without a condition has no exit time to change.
  Reset();
  // The fixture leaves condition1 on "tbc", so it has to go first, and the snapshot is taken after
  // that.
  Anim()->GetTransitionById(0, "tbc")->Conditions.clear();
  const std::string before = Snapshot();
  Do("set_exittime_command", {T(kAnimPath), T("tbc"), value::Num(1.5)});
  EXPECT_EQ(Snapshot(), before);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CommandEdges, AnAnimationPathThatNamesNoClipChangesNothingNorDoesItsUndo) {
  const std::string before = Snapshot();
  Do("state_select_animation_cmd", {T(kAnimPath), T("no clip"), T("sa")});
  EXPECT_EQ(Snapshot(), before);
  // "sa" must still play "idle" here; an undo that wrote back an empty motion would show in the
  // snapshot.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CommandEdges, OnlyThePropertyChangesLeaveTheCommandBracketsOut) {
  // A begin adds 1 and an end adds 10 to the last entry of counts, and each run pushes a new 0
  // first. The two digits keep begins and ends apart, so an end without its begin cannot pass for
  // a pair. The replaced functions are put back before the answer.
  const Value answer = Script(R"lua(
    local command = require("window.editor.command.command")
    local manager = require("window.editor.command.command_manager")
    local folder = "common.script.orvelcore.command.commands.animationcomponent."
    local counts = {}
    local begin, finish = command.BeginCmd, command.EndCmd
    command.BeginCmd = function(self) counts[#counts] = counts[#counts] + 1; return begin(self) end
    command.EndCmd = function(self) counts[#counts] = counts[#counts] + 10; return finish(self) end
    local function count(module, ...)
      counts[#counts + 1] = 0
      manager.DoIt(require(folder .. module)(...))
      manager.Undo()
      return counts[#counts]
    end
    local answer = count("condition_property_change_command", "scene/model/anim", 0, "tab", "c2", "ExitTime", 2.0) ..
                   " " .. count("parameter_property_change_command", "scene/model/anim", 0, "pgo", "BoolValue", true) ..
                   " " .. count("set_fadingtime", "scene/model/anim", "tab", 2.0) ..
                   " " .. count("get_param_names_command", "scene/model/anim", 0)
    command.BeginCmd, command.EndCmd = begin, finish
    return answer)lua");
  // 22 is two begins (2) and two ends (20), one of each from DoIt and from Undo.
  EXPECT_EQ(answer, T("0 0 22 22"))
      << "DoIt and Undo each bracket their work once, the property changes never";
}

TEST_F(CommandEdges, ASceneSavedAfterCommandsAndTheirUndosIsTheSceneSavedBefore) {
  const std::string before = scenes().Bundle().value_or("");
  // A failed bundle reads as empty text, and two failures would compare equal at the end.
  ASSERT_FALSE(before.empty());
  const Value zero = value::Int(0);
  int done = 0;
  for (const auto& [module, args] : std::vector<std::pair<const char*, Values>>{
           {"create_state_command", {}},
           {"create_transition_command", {T("sc"), T("sa")}},
           {"change_state_name_command", {T("sa"), T("Start")}},
           {"delete_state_command", {T("sb")}},
           {"create_parameter_command", {value::Int(3)}},
           {"delete_parameter_command", {zero, T("pspeed"), T("tbc")}},
           {"parameter_property_change_command", {zero, T("pgo"), T("BoolValue"), value::Bool(true)}},
           {"set_default_state_command", {zero, T("sc")}},
           {"delete_transition_command", {T("tab")}},
           {"create_statemachine_command", {}},
       }) {
    Values call{T(kAnimPath)};
    call.insert(call.end(), args.begin(), args.end());
    Do(module, call);
    ++done;
  }
  // Without a visible change here, the comparison after the undos would prove nothing.
  EXPECT_NE(scenes().Bundle().value_or(""), before);
  // The fixture builds its machine without commands, so one undo for each command run leads back
  // to exactly that machine.
  for (int i = 0; i < done; ++i) ASSERT_TRUE(Undo());
  EXPECT_TRUE(scenes().Bundle().value_or("") == before) << "the bundle form is the one from before";
}

TEST_F(CommandEdges, StoredMachinesComeBackWithTheirIdsAndLinks) {
  const std::string before = Snapshot();
  ASSERT_TRUE(scenes().Save((dir_.path() / "saved.scene").string()));
  // The file was saved into the folder that "proj:" stands for, so this opens the same file.
  ASSERT_TRUE(scenes().Open("proj:saved.scene"));
  // Opening replaces the edit scene, so the component must be looked up again.
  auto a = Anim();
  ASSERT_TRUE(a);
  a->AddAnimation("idle", 30, 30.0);
  a->AddAnimation("wave", 30, 30.0);
  EXPECT_EQ(Snapshot(), before);
  // Compares the state itself, where the snapshot only compares ids: the default must be the one
  // in the machine's list.
  EXPECT_EQ(a->GetDefaultState(0), a->GetStateById(0, "sa"));
  // And the commands work on what was read.
  Do("set_default_state_command", {T(kAnimPath), value::Int(0), T("sb")});
  EXPECT_EQ(a->GetDefaultState(0)->Name(), "B");
}

}  // namespace
}  // namespace glimmora::editor::commands
