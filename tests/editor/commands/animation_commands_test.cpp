/*
 * Runs the editor's animation commands on a small state machine and checks doing, undoing and
 * redoing them. A table of cases gives the arguments, the preparation and the expected effect, and
 * one loop takes each case through the same steps on a reset scene. The machine is compared as a
 * text snapshot, so a part that Undo forgets shows as a difference in that text. Queries leave
 * their answer in fields of the command object, which is why the checks receive the command as
 * well as the component. A second table ties the module names to the class names and checks that
 * the ways to look a class up lead to one object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "animation_scene_fixture.h"

namespace glimmora::editor::commands {
namespace {

using tamrixcore::AnimationComponent;
using value::Value;
using value::Values;

using AnimationCommands = AnimationScene;

// Builds a string value from a literal, which keeps the argument lists below short.
Value T(const char* text) {
  return Value(std::string(text));
}

// One command: what it is built with, what DoIt must have done, and whether Undo takes it back
// (run, stop and the queries change nothing on Undo).
struct CommandCase {
  // The module name without its folder; it is also the trace shown when a case fails.
  const char* module;
  Values args;  // after the component id
  // Brings the machine into the state the command needs. It may be null, and its changes are part
  // of the state that Undo must return to.
  std::function<void(AnimationComponent&)> prepare;
  // Looks at the component for a change and at the command's fields for an answer.
  std::function<bool(AnimationComponent&, const Value& command)> done;
  bool undoRestores = true;
};

// The expected numbers rest on the fixture's scene: one machine m1 with three states sa, sb and
// sc, two transitions tab and tbc, and two parameters, pgo named "go" at index 0 and pspeed named
// "speed" at index 1. Transition tab has two conditions, the second of them c2. A change to that
// scene changes the counts in these cases.
std::vector<CommandCase> Cases() {
  using A = AnimationComponent;
  // Gives the first machine, which the commands work on; at() throws if there is none.
  auto machine = [](A& a) -> tamrixcore::AnimationStateMachine& { return *a.StateMachines().at(0); };
  auto run = [](A& a) { a.RunStateMachines(); };
  // Gets the machine into the middle of tab: it has to run first, then the go parameter is set and
  // c2 taken away, so that just the condition on go is left. The short step of 0.1 then enters the
  // transition without finishing it.
  auto inTransition = [](A& a) {
    a.RunStateMachines();
    a.GetParameterById(0, "pgo")->BoolValue = true;
    a.GetTransitionById(0, "tab")->RemoveConditionById("c2");
    a.StateMachine(0)->Advance(0.1, a);
  };
  return {
      {"create_statemachine_command",
       {},
       nullptr,
       [](A& a, const Value&) {
         // The new machine must have an id of its own, neither empty nor that of the first
         // machine.
         return a.StateMachines().size() == 2 && !a.StateMachines()[1]->GetStaticID().empty() &&
                a.StateMachines()[1]->GetStaticID() != "m1";
       }},
      {"run_statemachine_cmd",
       {},
       nullptr,
       [](A& a, const Value&) { return a.IsStateMachinesRunning(); },
       false},
      {"stop_statemachine_command",
       {},
       run,
       [](A& a, const Value&) { return !a.IsStateMachinesRunning(); },
       false},
      {"is_statemachine_running_command",
       {},
       run,
       [](A&, const Value& c) { return CommandField(c, "_isRunning") == value::Bool(true); },
       false},
      {"create_state_command",
       {},
       nullptr,
       [machine](A& a, const Value&) {
         // Three states become four. The fixture's state ids have two letters, so a longer id
         // shows that one was generated.
         const auto& states = machine(a).States;
         return states.size() == 4 && states.back()->GetStaticID().size() > 2;
       }},
      {"delete_state_command",
       {T("sb")},
       nullptr,
       [machine](A& a, const Value&) {
         // Both transitions touch sb, so they go with it and the list ends up empty. Undo
         // therefore has to bring back more than the state.
         return machine(a).States.size() == 2 && !a.GetStateById(0, "sb") && machine(a).Transitions.empty();
       }},
      {"change_state_name_command",
       {T("sa"), T("Start")},
       nullptr,
       [](A& a, const Value&) { return a.GetStateById(0, "sa")->Name() == "Start"; }},
      {"set_default_state_command",
       {value::Int(0), T("sb")},
       nullptr,
       [](A& a, const Value&) { return a.GetDefaultState(0) == a.GetStateById(0, "sb"); }},
      {"state_select_animation_cmd",
       {T("wave"), T("sa")},
       nullptr,
       [](A& a, const Value&) { return a.GetStateById(0, "sa")->Motion() == "wave"; }},
      {"create_transition_command",
       {T("sa"), T("sc")},
       nullptr,
       [machine](A& a, const Value&) {
         // The new transition is the third and stands at the end, with its source and target in
         // the order of the arguments.
         const auto& transitions = machine(a).Transitions;
         return transitions.size() == 3 && transitions.back()->SrcId() == "sa" &&
                transitions.back()->DstId() == "sc";
       }},
      {"delete_transition_command",
       {T("tab")},
       nullptr,
       [machine](A& a, const Value&) {
         return machine(a).Transitions.size() == 1 && !a.GetTransitionById(0, "tab");
       }},
      {"set_exittime_command",
       {T("tab"), value::Num(1.5)},
       nullptr,
       [](A& a, const Value&) {
         // Only the first condition takes the new time; the second keeps the 0.5 it has in the
         // scene.
         const auto& conditions = a.GetTransitionById(0, "tab")->Conditions;
         return conditions[0]->ExitTime == 1.5 && conditions[1]->ExitTime == 0.5;
       }},
      {"set_fadingtime",
       {T("tab"), value::Num(0.75)},
       nullptr,
       [](A& a, const Value&) { return a.GetTransitionById(0, "tab")->Duration == 0.75; }},
      {"isintransition_command",
       {T("tab")},
       inTransition,
       [](A&, const Value& c) { return CommandField(c, "_isTransition") == value::Bool(true); },
       false},
      {"create_condition_command",
       {value::Int(0), T("tab")},
       nullptr,
       [](A& a, const Value&) {
         // A new condition is bound to no parameter yet, which an index of -1 stands for.
         const auto& conditions = a.GetTransitionById(0, "tab")->Conditions;
         return conditions.size() == 3 && conditions.back()->GetStaticID().size() > 2 &&
                conditions.back()->ParamIndex == -1;
       }},
      {"delete_condition_command",
       {value::Int(0), T("tab"), value::Int(0)},
       nullptr,
       [](A& a, const Value&) {
         // The last argument is a position, not an id: removing position 0 leaves c2 as the only
         // condition.
         const auto& conditions = a.GetTransitionById(0, "tab")->Conditions;
         return conditions.size() == 1 && conditions[0]->GetStaticID() == "c2";
       }},
      {"condition_property_change_command",
       {value::Int(0), T("tab"), T("c2"), T("ExitTime"), value::Num(2.0)},
       nullptr,
       [](A& a, const Value&) { return a.GetTransitionById(0, "tab")->Conditions[1]->ExitTime == 2.0; }},
      {"set_parameter_to_condition_command",
       {value::Int(0), T("tab"), T("c2"), T("pspeed")},
       nullptr,
       [](A& a, const Value&) { return a.GetTransitionById(0, "tab")->Conditions[1]->ParamIndex == 1; }},
      {"get_conditions_cmd",
       {value::Int(0), T("tab")},
       nullptr,
       [](A&, const Value& c) {
         // The answer is held by the command, so the table pointer is tested before its length is
         // read.
         const Value list = CommandField(c, "_Conditions");
         return list.tablePointer() && list.tablePointer()->length() == 2;
       },
       false},
      {"create_parameter_command",
       {value::Int(3)},
       nullptr,
       [machine](A& a, const Value&) {
         // The argument is the type of the new parameter. The longest parameter id in the scene,
         // pspeed, has six letters, so a longer one was generated.
         const auto& parameters = machine(a).Parameters;
         return parameters.size() == 3 && parameters.back()->ParamType == 3 &&
                parameters.back()->GetStaticID().size() > 6;
       }},
      {"delete_parameter_command",
       {value::Int(0), T("pgo"), T("tab")},
       nullptr,
       [machine](A& a, const Value&) {
         // With a transition given, its condition on the deleted parameter is removed as well.
         // Conditions refer to parameters by position, so the one in tbc moves from index 1 to 0
         // once pgo is gone; without that shift it would point past the end of the list.
         const auto& tab = a.GetTransitionById(0, "tab")->Conditions;
         return machine(a).Parameters.size() == 1 && tab.size() == 1 && tab[0]->GetStaticID() == "c2" &&
                a.GetTransitionById(0, "tbc")->Conditions[0]->ParamIndex == 0;
       }},
      {"delete_parameter_command",
       {value::Int(0), T("pgo")},
       nullptr,
       [](A& a, const Value&) {
         // Without a transition the condition stays in place and is unbound, its index set to -1,
         // so tab keeps both conditions.
         const auto& tab = a.GetTransitionById(0, "tab")->Conditions;
         return tab.size() == 2 && tab[0]->ParamIndex == -1 && !a.GetParameterById(0, "pgo");
       }},
      {"parameter_property_change_command",
       {value::Int(0), T("pgo"), T("BoolValue"), value::Bool(true)},
       nullptr,
       [](A& a, const Value&) { return a.GetParameterById(0, "pgo")->BoolValue; }},
      {"get_parameters_command",
       {value::Int(1)},
       nullptr,
       [](A& a, const Value& c) {
         // The list holds handles to the component's own parameters: the first one is the same
         // object that a lookup by id finds.
         const value::Table* list = CommandField(c, "_parameters").tablePointer();
         return list && list->length() == 2 && list->at(1).asHandle() == a.GetParameterById(0, "pgo");
       },
       false},
      {"get_param_names_command",
       {value::Int(0)},
       nullptr,
       [](A&, const Value& c) {
         // Script tables count from 1, while a parameter index counts from 0. So "speed" is at
         // position 2 here, but is asked for as parameter 1 in the next two cases.
         const value::Table* names = CommandField(c, "_names").tablePointer();
         return names && names->length() == 2 && names->at(1) == T("go") && names->at(2) == T("speed");
       },
       false},
      {"get_parameter_name_command",
       {value::Int(0), value::Int(1)},
       nullptr,
       [](A&, const Value& c) { return CommandField(c, "_name") == T("speed"); },
       false},
      {"get_parameter_type",
       {value::Int(0), value::Int(1)},
       nullptr,
       [](A&, const Value& c) { return CommandField(c, "_pt") == value::Int(1); },
       false},
  };
}

// The order matters: reset, prepare, first snapshot, command, second snapshot, and then Undo.
// Taking the first snapshot before the preparation would blame the command for changes it did not
// make.
TEST_F(AnimationCommands, EachCommandDoesItsWorkAndUndoTakesItBack) {
  for (CommandCase& c : Cases()) {
    SCOPED_TRACE(c.module);
    // Each case begins with the scene as first built, so the counts do not depend on the cases
    // before it.
    Reset();
    if (c.prepare) c.prepare(*Anim());
    const std::string before = Snapshot();
    const Value command = Do(c.module, [&] {
      // The path of the component comes first for every command, followed by the case's own
      // arguments.
      Values args{T(kAnimPath)};
      args.insert(args.end(), c.args.begin(), c.args.end());
      return args;
    }());
    // The check below reads the command's fields, so the test ends here if there is no command.
    ASSERT_TRUE(command.isTable()) << "the command is built and run";
    EXPECT_TRUE(c.done(*Anim(), command)) << Snapshot();
    const std::string done = Snapshot();
    // Undo has to succeed for the queries as well: they are in the history like the other
    // commands, even though they have nothing to take back.
    ASSERT_TRUE(Undo());
    if (c.undoRestores) {
      // Without this check a command that does nothing would pass, since Undo would trivially give
      // back the same text.
      EXPECT_NE(done, before) << "DoIt changed the machine";
      EXPECT_EQ(Snapshot(), before) << "Undo gives the machine back";
      ASSERT_TRUE(Redo());
      // The snapshot includes ids, so an object made again with a new id counts as a difference.
      // Later commands name their targets by id and would not find such an object after a redo.
      EXPECT_EQ(Snapshot(), done) << "DoIt again does the same, under the same ids";
      ASSERT_TRUE(Undo());
      // The second round catches a command that keeps its undo data from the first run and no
      // longer fits after the redo.
      EXPECT_EQ(Snapshot(), before) << "DoIt, Undo, DoIt, Undo ends where it began";
    } else {
      // For run and stop this means that the machine is left running or stopped as the command put
      // it.
      EXPECT_EQ(Snapshot(), done) << "Undo changes nothing";
    }
  }
}

// The class name cannot be worked out from the module name: set_parameter_to_condition_command,
// for one, gives SetParameterCommand. The pairs are therefore written out, and a new command needs
// a row here.
TEST_F(AnimationCommands, EachModuleAnswersItsClassRegisteredByItsName) {
  const char* const modules[][2] = {
      {"create_statemachine_command", "CreateStateMachineCommand"},
      {"run_statemachine_cmd", "RunStateMachineCommand"},
      {"stop_statemachine_command", "StopStateMachineCommand"},
      {"is_statemachine_running_command", "IsStateMachineRunningCommand"},
      {"create_state_command", "CreateStateCommand"},
      {"delete_state_command", "DeleteStateCommand"},
      {"change_state_name_command", "ChangeStateNameCommand"},
      {"set_default_state_command", "SetDefaultStateCommand"},
      {"state_select_animation_cmd", "StateSelectAnimationCommand"},
      {"create_transition_command", "CreateTransitionCommand"},
      {"delete_transition_command", "DeleteTransitionCommand"},
      {"set_exittime_command", "SetExitTimeCommand"},
      {"set_fadingtime", "SetFadingTimeCommand"},
      {"isintransition_command", "IsInTransitionCommand"},
      {"create_condition_command", "CreateConditionCommand"},
      {"delete_condition_command", "DeleteConditionCommand"},
      {"condition_property_change_command", "ConditionPropertyChangeCommand"},
      {"set_parameter_to_condition_command", "SetParameterCommand"},
      {"get_conditions_cmd", "GetConditionsCommand"},
      {"create_parameter_command", "CreateParamCommand"},
      {"delete_parameter_command", "DeleteParameterCommand"},
      {"parameter_property_change_command", "ParameterPropertyChangeCommand"},
      {"get_parameters_command", "GetParametersCommand"},
      {"get_param_names_command", "GetParamNamesCommand"},
      {"get_parameter_name_command", "GetParamNameCommand"},
      {"get_parameter_type", "GetParamTypeCommand"},
  };
  for (const auto& [module, name] : modules) {
    SCOPED_TRACE(module);
    const Value byClass = editorscripts::CommandClass(*runtime_, name);
    // Must hold before the pointers are compared: null pointers would equal each other, and the
    // last check dereferences this one.
    ASSERT_TRUE(byClass.isTable());
    // The class name, the short module name, the full module path and the module's own value must
    // all give one table. Equal copies would not do, because a change made to one of them would be
    // missing from the others.
    EXPECT_EQ(editorscripts::CommandClass(*runtime_, module).tablePointer(), byClass.tablePointer());
    EXPECT_EQ(editorscripts::CommandClass(*runtime_, std::string(kFolder) + module).tablePointer(),
              byClass.tablePointer());
    EXPECT_EQ(host().Module(std::string(kFolder) + module).tablePointer(), byClass.tablePointer());
    EXPECT_EQ(byClass.tablePointer()->get("__name"), T(name));
  }
}

}  // namespace
}  // namespace glimmora::editor::commands
