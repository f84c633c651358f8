// The commands on parameters and the parameter queries.
#include "editor/commands/command_scripts.h"

namespace glimmora::editor::commands {
namespace {

// Undo removes the parameter DoIt made.
constexpr CommandScript kCreateParam{"create_parameter_command", R"lua(
local support = ...
return support.MakeClass("CreateParamCommand", function(self)
  local component = math.tointeger(self.parameterIndex) and self:FindComponent()
  return component and component:CreateParameter(0, self.parameterIndex)
end, function(self, component) component:RemoveParameter(0, self.staticId, "") end, "componentId",
"parameterIndex")
)lua"};

// DoIt keeps the removed parameter with its place, the conditions bound to it and those the
// transition lost with it; Undo puts the parameter back, then the conditions, then the bindings.
constexpr CommandScript kDeleteParameter{"delete_parameter_command", R"lua(
local support = ...

-- What removing the parameter takes away, for Undo; nil when the parameter is not there.
local function Record(self, component)
  local machine = support.Machine(component, self.machineIndex)
  local parameter = machine and component:GetParameterById(self.machineIndex, self.parameterId)
  if not parameter then return nil end
  local index = support.IndexOf(machine.Parameters, parameter) - 1
  local record = {parameter = parameter, index = index, bound = {}, lost = {}}
  local transitions = machine.Transitions
  for i = 1, #transitions do
    local transition = transitions[i]
    local conditions = transition.Conditions
    for j = 1, #conditions do
      if conditions[j].ParamIndex == index then
        record.bound[#record.bound + 1] = conditions[j]
        if transition:GetStaticID() == self.transitionId then
          record.lost[#record.lost + 1] = {transition = transition, condition = conditions[j], index = j - 1}
        end
      end
    end
  end
  return record
end

return support.RemoveClass("DeleteParameterCommand", function(self)
  local component = type(self.parameterId) == "string" and self:FindComponent()
  if not component then return nil end
  local record = Record(self, component)
  local transitionId = self.transitionId
  if transitionId == nil then transitionId = "" end
  if component:RemoveParameter(self.machineIndex, self.parameterId, transitionId) then return record end
end, function(self, component, removed)
  if component:InsertParameter(self.machineIndex, removed.parameter, removed.index) then
    for _, entry in ipairs(removed.lost) do entry.transition:AddCondition(entry.condition, entry.index) end
    for _, condition in ipairs(removed.bound) do condition.ParamIndex = removed.index end
  end
end, "componentId", "machineIndex", "parameterId", "transitionId")
)lua"};

// The finder supplies the parameter to change; `propertyName` and `value` are left to the support
// class. The checks run in order: the id must be a string, the component must be found, and the
// machine must exist before it is asked for the parameter. If one of them fails, the finder gives
// nil or false instead of a parameter. Callers pass five arguments in the order of the trailing
// names, with the machine index ahead of the parameter id.
constexpr CommandScript kParameterPropertyChange{"parameter_property_change_command", R"lua(
local support = ...
return support.PropertyChangeClass("ParameterPropertyChangeCommand", function(self)
  local component = type(self.parameterId) == "string" and self:FindComponent()
  if not component or not support.Machine(component, self.machineIndex) then return nil end
  return component:GetParameterById(self.machineIndex, self.parameterId)
end, "componentId", "machineIndex", "parameterId", "propertyName", "value")
)lua"};

// The entry of StateMachines under the index as given (the list counts from 1).
constexpr CommandScript kGetParameters{"get_parameters_command", R"lua(
local support = ...
return support.AskClass("GetParametersCommand", "_parameters", nil, function(self)
  local component = self:FindComponent()
  local machines = component and component.StateMachines
  return machines and self.machineIndex ~= nil and machines[self.machineIndex]
end, function(self, machine) return machine.Parameters end, "componentId", "machineIndex")
)lua"};

// `math.tointeger` serves as a check here, and its result is not passed on: the component receives
// `machineIndex` as the caller gave it. Index 0 passes, since 0 counts as true in Lua, and so does
// 2.0; 1.5 or a missing index stops the finder before the component is looked up. This index goes
// to a component method, unlike the one in the parameters query above, which indexes the
// StateMachines list directly.
constexpr CommandScript kGetParamNames{"get_param_names_command", R"lua(
local support = ...
return support.AskClass("GetParamNamesCommand", "_names", nil, function(self)
  return math.tointeger(self.machineIndex) and self:FindComponent()
end, function(self, component) return component:GetParameterNames(self.machineIndex) end, "componentId",
"machineIndex")
)lua"};

// Without a component, or for an index below 0, the name is "" and the component is not asked.
constexpr CommandScript kGetParamName{"get_parameter_name_command", R"lua(
local support = ...
local C = support.QueryClass("GetParamNameCommand", "_name", nil, "componentId", "machineIndex",
                             "parameterIndex")

function C:Do()
  local component = self:FindComponent()
  local index = math.tointeger(self.parameterIndex)
  if component and index and index >= 0 and math.tointeger(self.machineIndex) then
    self._name = component:GetParameterName(self.machineIndex, index)
  else
    self._name = ""
  end
end

return C
)lua"};

// Both indexes must be integers before the component is looked up; machine 0 with parameter 2
// reaches GetParameterType(0, 2), while parameter 1.5 does not. There is no test for negative
// values, unlike in the name query above, so -1 is handed to the component as it is. The module
// name has no `_command` ending, and scripts must require it in exactly that form.
constexpr CommandScript kGetParamType{"get_parameter_type", R"lua(
local support = ...
return support.AskClass("GetParamTypeCommand", "_pt", nil, function(self)
  return math.tointeger(self.machineIndex) and math.tointeger(self.parameterIndex) and self:FindComponent()
end, function(self, component) return component:GetParameterType(self.machineIndex, self.parameterIndex) end,
"componentId", "machineIndex", "parameterIndex")
)lua"};

}  // namespace

// The last of the three groups that RegisterAnimationCommands walks, each in the order of its
// list. The entries are views of string literals, which live as long as the program, so copying
// them into the vector copies no script text. A command defined above but left out of this list
// would compile and yet never be registered.
std::vector<CommandScript> ParameterScripts() {
  return {kCreateParam,  kDeleteParameter, kParameterPropertyChange, kGetParameters, kGetParamNames,
          kGetParamName, kGetParamType};
}

}  // namespace glimmora::editor::commands
