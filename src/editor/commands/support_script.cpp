#include "editor/commands/command_scripts.h"

namespace glimmora::editor::commands {

// Every command of the folder is made by support.Class(name, fields...): the command base's extend
// under the class name, with FindComponent, the animation component found afresh by the command's
// component id (a static id or a content path of the component, or of its node), a DoIt and an Undo
// that bracket the command's Do and Revert with BeginCmd and EndCmd (a command without Revert, a query
// or a call, changes nothing at Undo), and a constructor that keeps its arguments, in order, under the
// field names given.
const std::string_view kSupportScript = R"lua(
local native = ...
local command = require("window.editor.command.command")
local support = {}

function support.FindComponent(self)
  if self.componentId == nil then return nil end
  return native.AnimationComponentOf(self:GetContent(self.componentId))
end

local function DoIt(self)
  self:BeginCmd()
  self:Do()
  self:EndCmd()
end

local function Undo(self)
  self:BeginCmd()
  if self.Revert then self:Revert() end
  self:EndCmd()
end

function support.Class(name, ...)
  local class = command.extend(name)
  class.FindComponent = support.FindComponent
  class.DoIt, class.Undo = DoIt, Undo
  local fields = table.pack(...)
  function class:ctor(...)
    for i = 1, fields.n do self[fields[i]] = (select(i, ...)) end
  end
  return class
end

-- A command that makes an object under a static id of its own, made with the command (so that the
-- object made again after an Undo has the first run's id).
function support.IdClass(name, ...)
  local class = support.Class(name, ...)
  local keep = class.ctor
  function class:ctor(...)
    keep(self, ...)
    self.staticId = support.GenerateUUID()
  end
  return class
end

-- An IdClass whose Do keeps what `make` answers (nil when it made nothing) under the command's static
-- id; Revert hands it to `remove` with the component found again.
function support.MakeClass(name, make, remove, ...)
  local class = support.IdClass(name, ...)
  function class:Do()
    self.made = nil
    local made = make(self)
    if made then
      made:SetStaticID(self.staticId)
      self.made = made
    end
  end
  function class:Revert()
    local component = self.made and self:FindComponent()
    if component then remove(self, component, self.made) end
  end
  return class
end

-- A command that takes an object away: Do keeps what `remove` answers (nil when it took nothing);
-- Revert hands it to `restore` with the component found again.
function support.RemoveClass(name, remove, restore, ...)
  local class = support.Class(name, ...)
  function class:Do()
    self.removed = nil
    self.removed = remove(self)
  end
  function class:Revert()
    local component = self.removed and self:FindComponent()
    if component then restore(self, component, self.removed) end
  end
  return class
end

-- A query: its answer lies in the field resultField, `initial` until a DoIt finds one.
function support.QueryClass(name, resultField, initial, ...)
  local class = support.Class(name, ...)
  class.resultField = resultField
  local keep = class.ctor
  function class:ctor(...)
    keep(self, ...)
    self[resultField] = initial
  end
  return class
end

-- A query that asks the object `find` answers: when there is one, the answer is what `ask` answers
-- for it.
function support.AskClass(name, resultField, initial, find, ask, ...)
  local class = support.QueryClass(name, resultField, initial, ...)
  function class:Do()
    local object = find(self)
    if object then self[resultField] = ask(self, object) end
  end
  return class
end

-- A command on the component alone whose DoIt calls one of its operations.
function support.CallClass(name, operation)
  local class = support.Class(name, "componentId")
  function class:Do()
    local component = self:FindComponent()
    if component then component[operation](component) end
  end
  return class
end

-- A property change: DoIt keeps the property's value on the object `find` answers and sets the new
-- one, Undo sets the kept one back on the object found again; neither brackets its work.
function support.PropertyChangeClass(name, find, ...)
  local class = support.Class(name, ...)
  class.Target = find
  function class:DoIt()
    self.changed = false
    local target = self:Target()
    local previous = target and support.Property(target, self.propertyName)
    if previous ~= nil then
      self.previous = previous
      target[self.propertyName] = self.value
      self.changed = true
    end
  end
  function class:Undo()
    local target = self.changed and self:Target()
    if target then target[self.propertyName] = self.previous end
  end
  return class
end

-- A time on a transition (componentId, transitionId, time): Do keeps the field's value on the object
-- `find` answers and sets the time when it is a number, Revert sets the kept value back on the object
-- found again.
function support.TimeChangeClass(name, find, field)
  local class = support.Class(name, "componentId", "transitionId", "time")
  function class:Do()
    self.changed = false
    local target = find(self)
    if target and type(self.time) == "number" then
      self.previous = target[field]
      target[field] = self.time
      self.changed = true
    end
  end
  function class:Revert()
    local target = self.changed and find(self)
    if target then target[field] = self.previous end
  end
  return class
end

-- A change of the state under the command's stateId (support.State): when `value` answers a new value
-- for the state (and its component), Do keeps the state and what `read` reads of it, then hands the
-- state the new value through `write`; Revert writes the kept value back on the kept state.
function support.StateChangeClass(name, value, read, write, ...)
  local class = support.Class(name, ...)
  function class:Do()
    self.state = nil
    local state, component = support.State(self)
    local new = state and value(self, state, component)
    if new then
      self.previous = read(state)
      self.state = state
      write(state, new)
    end
  end
  function class:Revert()
    if self.state then write(self.state, self.previous) end
  end
  return class
end

-- The state under the command's stateId in the first machine, then its component; nil when the id
-- is no text or either is not there.
function support.State(self)
  local component = type(self.stateId) == "string" and self:FindComponent()
  local state = component and component:GetStateById(0, self.stateId)
  if not state then return nil end
  return state, component
end

-- The transition under the command's transitionId, in the machine of its machineIndex (0 for a
-- command without one); nil when the machine or the transition is not there.
function support.Transition(self)
  local component = type(self.transitionId) == "string" and self:FindComponent()
  local index = self.machineIndex
  if index == nil then index = 0 end
  if not component or not support.Machine(component, index) then return nil end
  return component:GetTransitionById(index, self.transitionId)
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
