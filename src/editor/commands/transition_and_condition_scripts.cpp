// The commands on transitions and their conditions. The property change leaves BeginCmd and EndCmd
// out; every other DoIt and Undo brackets its work with them (the support's DoIt and Undo).
#include "editor/commands/command_scripts.h"

namespace glimmora::editor::commands {
namespace {

// Both ids must be text and both states must be in machine 0, or `make` answers nothing and the
// command changes nothing. The component is looked up last because the id checks cost less, and
// the destination is searched only once the source is found. MakeClass puts the command's static
// id on the new transition, so a second DoIt makes a new object that later commands still find
// under the same transitionId.
constexpr CommandScript kCreateTransition{"create_transition_command", R"lua(
local support = ...
return support.MakeClass("CreateTransitionCommand", function(self)
  local component = type(self.sourceId) == "string" and type(self.destinationId) == "string" and
                    self:FindComponent()
  local source = component and component:GetStateById(0, self.sourceId)
  local destination = source and component:GetStateById(0, self.destinationId)
  return destination and component:CreateTransition(0, source, destination)
end, function(self, component, transition) component:RemoveTransition(0, transition) end,
"componentId", "sourceId", "destinationId")
)lua"};

// The removed transition is kept with its place: Undo puts it back with its states, Duration and
// conditions (their ids, properties and bindings).
constexpr CommandScript kDeleteTransition{"delete_transition_command", R"lua(
local support = ...
return support.RemoveClass("DeleteTransitionCommand", function(self)
  local component = type(self.transitionId) == "string" and self:FindComponent()
  local transition = component and component:GetTransitionById(0, self.transitionId)
  if not transition then return nil end
  local index = support.IndexOf(support.Machine(component, 0).Transitions, transition) - 1
  if component:RemoveTransition(0, self.transitionId) then return {transition = transition, index = index} end
end, function(self, component, removed) component:InsertTransition(0, removed.transition, removed.index) end,
"componentId", "transitionId")
)lua"};

// Exit and fading times share one form: the value recorded at each DoIt, put back by Undo on the
// transition found again.
constexpr CommandScript kSetExitTime{"set_exittime_command", R"lua(
local support = ...
return support.TimeChangeClass("SetExitTimeCommand", function(self)
  local transition = support.Transition(self)
  return transition and transition.Conditions[1]
end, "ExitTime")
)lua"};

// The finder is support.Transition itself, and since this command has no machineIndex it searches
// machine 0. With a Duration of 0.25 and a time of 0.5, DoIt keeps 0.25 and sets 0.5, and Undo
// sets 0.25 again. A time that is no number leaves `changed` false, so Undo then writes nothing.
constexpr CommandScript kSetFadingTime{"set_fadingtime", R"lua(
local support = ...
return support.TimeChangeClass("SetFadingTimeCommand", support.Transition, "Duration")
)lua"};

// The object found is the component, not the transition: the component is asked about the id in
// machine 0, and no check is made here that such a transition exists. `_isTransition` is false
// from the constructor on. A later DoIt that finds no component leaves the last answer standing.
constexpr CommandScript kIsInTransition{"isintransition_command", R"lua(
local support = ...
return support.AskClass("IsInTransitionCommand", "_isTransition", false, function(self)
  return type(self.transitionId) == "string" and self:FindComponent()
end, function(self, component) return component:IsInTransition(0, self.transitionId) end, "componentId",
"transitionId")
)lua"};

// MakeClass does not fit here, because the new object belongs to a transition rather than to the
// component. The static id is set before AddCondition, so the condition already carries it when it
// joins the list. `added` becomes true only for an answer of exactly true, which keeps Undo from
// removing by an id that was never added.
constexpr CommandScript kCreateCondition{"create_condition_command", R"lua(
local support = ...
local C = support.IdClass("CreateConditionCommand", "componentId", "machineIndex", "transitionId")

function C:Do()
  self.added = false
  local transition = support.Transition(self)
  if transition then
    local condition = support.Condition()
    condition:SetStaticID(self.staticId)
    self.added = transition:AddCondition(condition) == true
  end
end

function C:Revert()
  local transition = self.added and support.Transition(self)
  if transition then transition:RemoveConditionById(self.staticId) end
end

return C
)lua"};

// The index must have an integer value: 2.0 becomes 2, while 1.5 becomes nil and nothing is
// removed. Do keeps the removed condition object itself, and Revert hands that same object back
// with the same index. The place is therefore right only when later changes to the list have been
// undone first.
constexpr CommandScript kDeleteCondition{"delete_condition_command", R"lua(
local support = ...
local C = support.Class("DeleteConditionCommand", "componentId", "machineIndex", "transitionId",
                        "conditionIndex")

function C:Do()
  self.removed = nil
  local index = math.tointeger(self.conditionIndex)
  local transition = index and support.Transition(self)
  if transition then self.removed = transition:RemoveCondition(index) end
end

function C:Revert()
  local transition = self.removed and support.Transition(self)
  if transition then transition:AddCondition(self.removed, math.tointeger(self.conditionIndex)) end
end

return C
)lua"};

// The condition is searched afresh for both DoIt and Undo, so no reference to it is kept between
// them. The property must already read as something other than nil or a function. A current value
// of false counts as present, so a change from false to true is made and can be undone.
constexpr CommandScript kConditionPropertyChange{"condition_property_change_command", R"lua(
local support = ...
return support.PropertyChangeClass("ConditionPropertyChangeCommand", function(self)
  local transition = type(self.conditionId) == "string" and support.Transition(self)
  return transition and transition:GetConditionById(self.conditionId)
end, "componentId", "machineIndex", "transitionId", "conditionId", "propertyName", "value")
)lua"};

// Undo binds the condition again to the parameter it was bound to before (or leaves it unbound).
constexpr CommandScript kSetParameter{"set_parameter_to_condition_command", R"lua(
local support = ...
local C = support.Class("SetParameterCommand", "componentId", "machineIndex", "transitionId", "conditionId",
                        "parameterId")

function C:Condition(component)
  if not support.Machine(component, self.machineIndex) then return nil end
  local transition = component:GetTransitionById(self.machineIndex, self.transitionId)
  return transition and transition:GetConditionById(self.conditionId)
end

function C:Do()
  self.changed = false
  local component = type(self.transitionId) == "string" and type(self.conditionId) == "string" and
                    type(self.parameterId) == "string" and self:FindComponent()
  local condition = component and self:Condition(component)
  if condition then
    local previous = condition.ParamIndex
    if component:SetParameterToCondition(self.machineIndex, self.transitionId, self.conditionId,
                                         self.parameterId) then
      self.previous, self.changed = previous, true
    end
  end
end

function C:Revert()
  local component = self.changed and self:FindComponent()
  local condition = component and self:Condition(component)
  if condition then condition.ParamIndex = self.previous end
end

return C
)lua"};

// `_Conditions` starts as nil and stays so until a transition is found, so a caller can tell a
// missing transition from one whose list is empty.
constexpr CommandScript kGetConditions{"get_conditions_cmd", R"lua(
local support = ...
return support.AskClass("GetConditionsCommand", "_Conditions", nil, support.Transition,
                        function(self, transition) return transition.Conditions end, "componentId",
                        "machineIndex", "transitionId")
)lua"};

}  // namespace

// The scripts above are local to this source, so a command is reachable only when it is listed
// here. Each script takes the support table as its chunk argument and returns one class.
std::vector<CommandScript> TransitionAndConditionScripts() {
  return {kCreateTransition, kDeleteTransition, kSetExitTime,     kSetFadingTime,
          kIsInTransition,   kCreateCondition,  kDeleteCondition, kConditionPropertyChange,
          kSetParameter,     kGetConditions};
}

}  // namespace glimmora::editor::commands
