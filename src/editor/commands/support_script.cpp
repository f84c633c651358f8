#include "editor/commands/command_scripts.h"

namespace glimmora::editor::commands {

// Every command of the folder is made by support.Class(name): the command base's extend under the
// class name, with FindComponent, the animation component found afresh by the command's component
// id (a static id or a content path of the component, or of its node).
const std::string_view kSupportScript = R"lua(
local native = ...
local command = require("window.editor.command.command")
local support = {}

function support.FindComponent(self)
  if self.componentId == nil then return nil end
  return native.AnimationComponentOf(self:GetContent(self.componentId))
end

function support.Class(name)
  local class = command.extend(name)
  class.FindComponent = support.FindComponent
  return class
end

function support.GenerateUUID() return native.GenerateUUID() end
function support.Condition() return native.Condition() end

-- The position (from 1) of an object in a list, or nil.
function support.IndexOf(list, item)
  if list == nil then return nil end
  for i = 1, #list do
    if list[i] == item then return i end
  end
  return nil
end

-- The machine of an index from 0 (the list StateMachines counts from 1).
function support.Machine(component, index)
  local machines, whole = component.StateMachines, math.tointeger(index)
  if machines == nil or whole == nil then return nil end
  return machines[whole + 1]
end

-- A property that a native object has under the name: a member, not an operation.
function support.Property(object, name)
  if type(name) ~= "string" then return nil end
  local value = object[name]
  if type(value) == "function" then return nil end
  return value
end

return support
)lua";

}  // namespace glimmora::editor::commands
