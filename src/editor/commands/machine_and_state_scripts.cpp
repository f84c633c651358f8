// The commands on the machines and their states. Each Do (bracketed by the support's DoIt) finds the
// component afresh, records what its Revert needs and answers nothing; a look-up that finds nothing
// leaves its step out.
#include "editor/commands/command_scripts.h"

namespace glimmora::editor::commands {
namespace {

// The first function makes the object and the second takes it back, receiving the machine that was
// made. `component and ...` creates nothing when the component is not found. The trailing strings
// name the command's fields in the order of its constructor arguments.
constexpr CommandScript kCreateStateMachine{"create_statemachine_command", R"lua(
local support = ...
return support.MakeClass("CreateStateMachineCommand", function(self)
  local component = self:FindComponent()
  return component and component:CreateStateMachine()
end, function(self, component, machine) component:RemoveStateMachine(0, machine) end, "componentId")
)lua"};

// Run and Stop: a call on the component, an Undo that changes nothing.
constexpr CommandScript kRunStateMachine{"run_statemachine_cmd", R"lua(
local support = ...
return support.CallClass("RunStateMachineCommand", "RunStateMachines")
)lua"};

// The second string is the component's method name, plural here although the class and module
// names are singular. It is plain script text, so the C++ compiler does not notice when the method
// is renamed.
constexpr CommandScript kStopStateMachine{"stop_statemachine_command", R"lua(
local support = ...
return support.CallClass("StopStateMachineCommand", "StopStateMachines")
)lua"};

// The query is split into a finder for the component and a function that asks it.
// support.FindComponent is handed over as a value and is not called in this chunk.
constexpr CommandScript kIsStateMachineRunning{"is_statemachine_running_command", R"lua(
local support = ...
return support.AskClass("IsStateMachineRunningCommand", "_isRunning", false, support.FindComponent,
                        function(self, component) return component:IsStateMachinesRunning() end,
                        "componentId")
)lua"};

// The command takes no machine index and works on machine 0. The component's calls count from 0
// while script lists count from 1, which is why the delete command below subtracts 1 from the
// places it records.
constexpr CommandScript kCreateState{"create_state_command", R"lua(
local support = ...
return support.MakeClass("CreateStateCommand", function(self)
  local component = self:FindComponent()
  return component and component:CreateState(0)
end, function(self, component, state) component:RemoveState(0, state) end, "componentId")
)lua"};

// The removed state is kept with its place, the transitions that went with it (with theirs) and
// whether it was the default state, so that Undo puts all of it back under the same ids.
constexpr CommandScript kDeleteState{"delete_state_command", R"lua(
local support = ...
return support.RemoveClass("DeleteStateCommand", function(self)
  local state, component = support.State(self)
  if not state then return nil end
  local machine = support.Machine(component, 0)
  local removed = {state = state, index = support.IndexOf(machine.States, state) - 1, transitions = {},
                   wasDefault = component:GetDefaultState(0) == state}
  local transitions = machine.Transitions
  for i = 1, #transitions do
    local t = transitions[i]
    if t.SrcId == self.stateId or t.DstId == self.stateId then
      removed.transitions[#removed.transitions + 1] = {transition = t, index = i - 1}
    end
  end
  if component:RemoveState(0, state) then return removed end
end, function(self, component, removed)
  if component:InsertState(0, removed.state, removed.index) then
    for _, entry in ipairs(removed.transitions) do
      component:InsertTransition(0, entry.transition, entry.index)
    end
    if removed.wasDefault then component:SetDefaultState(0, removed.state) end
  end
end, "componentId", "stateId")
)lua"};

// The first function gives the new name, or false when `name` is not a string. An empty string
// counts as true in Lua, so it passes this test. The other two functions read and write the
// state's Name.
constexpr CommandScript kChangeStateName{"change_state_name_command", R"lua(
local support = ...
return support.StateChangeClass("ChangeStateNameCommand", function(self)
  return type(self.name) == "string" and self.name
end, function(state) return state.Name end, function(state, name) state.Name = name end, "componentId",
"stateId", "name")
)lua"};

// `changed` is cleared at the start of each Do, so a Do that finds no state, or whose
// SetDefaultState does not answer true, leaves Revert with nothing to do. `previous` must be read
// before the new default is set: going from state A to B stores A, and Revert sets A again on the
// same machine.
constexpr CommandScript kSetDefaultState{"set_default_state_command", R"lua(
local support = ...
local C = support.Class("SetDefaultStateCommand", "componentId", "machineIndex", "stateId")

function C:Do()
  self.changed = false
  local state, component = support.State(self)
  if state and support.Machine(component, self.machineIndex) then
    self.previous = component:GetDefaultState(self.machineIndex)
    self.changed = component:SetDefaultState(self.machineIndex, state) == true
  end
end

function C:Revert()
  local component = self.changed and self:FindComponent()
  if component then component:SetDefaultState(self.machineIndex, self.previous) end
end

return C
)lua"};

// A path that is not a string gives false, and the component is not asked for an animation. The
// state's motion is read from the field Motion but written through SetMotion. Mind the argument
// order: `animationPath` comes before `stateId`, whereas the rename command takes the state id
// before its new value.
constexpr CommandScript kStateSelectAnimation{"state_select_animation_cmd", R"lua(
local support = ...
return support.StateChangeClass("StateSelectAnimationCommand", function(self, state, component)
  local path = type(self.animationPath) == "string" and self.animationPath
  return path and component:GetAnimationEntity(path)
end, function(state) return state.Motion end, function(state, motion) state:SetMotion(motion) end,
"componentId", "animationPath", "stateId")
)lua"};

}  // namespace

// RegisterAnimationCommands sees only what this list holds, so a new script constant has to be
// added here to become a module.
std::vector<CommandScript> MachineAndStateScripts() {
  return {kCreateStateMachine, kRunStateMachine, kStopStateMachine, kIsStateMachineRunning, kCreateState,
          kDeleteState,        kChangeStateName, kSetDefaultState,  kStateSelectAnimation};
}

}  // namespace glimmora::editor::commands
