/*
 * Supplies, as Lua text, a command base, three commands derived from it and the editsystem table,
 * all of which reach the engine through the `native` table handed to the chunk. Calling a class
 * builds an object: command.new sets the scene id and depth, then the class's ctor stores its
 * arguments. The commands keep paths rather than nodes or components and look them up again in
 * each DoIt and Undo, so they can still find their target after it has been made anew. DoIt and
 * Undo open with BeginCmd, and their own exits go through EndCmd before they return or raise.
 */
#pragma once
// The script text of the editor's command base and scene commands (the command manager is
// command_manager.h). The chunk answers a function that takes the native helpers (script_modules.cpp)
// and answers the modules by name and the command classes by name.
namespace glimmora::editorscripts {

// A DoIt that refuses logs through native.Error and returns false, which keeps it out of the
// history; error(..., 0) raises the message without a source position. create_component remembers
// the static id of its component and passes it to CreateComponent on a redo. For keys {"a", "b",
// "c"}, Holder follows a and b and returns that object with "c"; a lone key "speed" becomes
// {"speed"} and the loop is skipped. set_value stores `before` only after a successful set, as
// Undo writes it back. The text must not contain the closing delimiter of the raw string.
inline constexpr const char* kCommandScripts = R"lua(
local native = ...

-- A call made with a colon passes the table first: drop it.
local function unself(owner, first, ...)
  if first == owner then return ... end
  return first, ...
end

local command = {}
command.__index = command
command.__name = "command"
local classes = {}

-- The base's constructor: every command starts on the edit scene.
function command.new(self)
  self.sceneId = native.EditSceneID()
  self.depth = 0
  return self
end

local function construct(class, ...)
  local self = setmetatable({}, class)
  command.new(self)
  local init = class.ctor
  if init then init(self, ...) end
  return self
end

-- command.extend(name) or Base:extend(name): a command class registered by its name; calling it
-- builds a command, the base's new first, then the class's ctor with the call's arguments.
function command.extend(first, second)
  local base, name = command, first
  if type(first) == "table" then base, name = first, second end
  if type(name) ~= "string" or name == "" then error("command.extend needs a class name", 2) end
  local class = setmetatable({}, {__index = base, __call = construct})
  class.__index = class
  class.__name = name
  class.super = base
  classes[name] = class
  return class
end

function command:SetSceneID(sceneId) self.sceneId = sceneId end
function command:GetContent(idOrPath) return native.GetContent(self.sceneId, idOrPath) end
function command:BeginCmd() self.depth = self.depth + 1 end
function command:EndCmd()
  if self.depth > 0 then self.depth = self.depth - 1 end
  native.MarkChanged(self.sceneId)
end
function command:DoIt() error(tostring(self.__name) .. ": DoIt is not defined", 2) end
function command:Undo() error(tostring(self.__name) .. ": Undo is not defined", 2) end

-- create_component_command(node content path, component class name): adds the component.
local create_component = command.extend("create_component_command")

function create_component:ctor(nodePath, typeName)
  self.nodePath, self.typeName = nodePath, typeName
end

function create_component:DoIt()
  self:BeginCmd()
  local node = self:GetContent(self.nodePath)
  if not native.IsNode(node) then
    self:EndCmd()
    error("create_component_command: no node under '" .. tostring(self.nodePath) .. "'", 0)
  end
  if native.HasComponent(node, self.typeName) then
    self:EndCmd()
    native.Error("create_component_command: the node '" .. tostring(self.nodePath) .. "' has a " ..
                 tostring(self.typeName) .. " already")
    return false
  end
  local component, why = native.CreateComponent(node, self.typeName, self.componentId)
  self:EndCmd()
  if not component then error("create_component_command: " .. tostring(why), 0) end
  self.componentId = native.StaticID(component)
  return component
end

function create_component:Undo()
  self:BeginCmd()
  local node = self:GetContent(self.nodePath)
  if native.IsNode(node) then native.DeleteComponent(node, self.typeName) end
  self:EndCmd()
end

-- add_script_command(script component content path, script path): adds the behaviour of that file.
local add_script = command.extend("add_script_command")

function add_script:ctor(componentPath, scriptPath)
  self.componentPath, self.scriptPath = componentPath, scriptPath
end

local function scriptComponent(self)
  local component = self:GetContent(self.componentPath)
  if not native.IsScriptComponent(component) then
    self:EndCmd()
    error(tostring(self.__name) .. ": no script component under '" .. tostring(self.componentPath) .. "'", 0)
  end
  return component
end

function add_script:DoIt()
  self:BeginCmd()
  local component = scriptComponent(self)
  if native.GetInstance(component, self.scriptPath) ~= nil then
    self:EndCmd()
    native.Error("add_script_command: '" .. tostring(self.componentPath) .. "' holds " ..
                 tostring(self.scriptPath) .. " already")
    return false
  end
  local instance = native.AddBehavior(component, self.scriptPath)
  self:EndCmd()
  if instance == nil then error("add_script_command: no behaviour in '" .. tostring(self.scriptPath) .. "'", 0) end
  return instance
end

function add_script:Undo()
  self:BeginCmd()
  local component = self:GetContent(self.componentPath)
  if native.IsScriptComponent(component) then native.RemoveInstance(component, self.scriptPath) end
  self:EndCmd()
end

-- set_script_value_by_keys_command(content path or host id, script path or type name, keys, value):
-- follows the keys through the instance's members and sets the last through the type system.
local set_value = command.extend("set_script_value_by_keys_command")

function set_value:ctor(path, script, keys, value)
  self.path, self.script, self.value = path, script, value
  self.keys = type(keys) == "table" and keys or {keys}
end

-- The object holding the last key, and the last key.
function set_value:Holder()
  local component = self:GetContent(self.path)
  if not native.IsScriptComponent(component) then
    error("set_script_value_by_keys_command: no script component under '" .. tostring(self.path) .. "'", 0)
  end
  local holder = native.GetInstance(component, self.script)
  if holder == nil then
    error("set_script_value_by_keys_command: no instance of '" .. tostring(self.script) .. "'", 0)
  end
  for i = 1, #self.keys - 1 do
    holder = native.GetMember(holder, self.keys[i])
    if holder == nil then
      error("set_script_value_by_keys_command: nothing under '" .. tostring(self.keys[i]) .. "'", 0)
    end
  end
  return holder, self.keys[#self.keys]
end

function set_value:DoIt()
  self:BeginCmd()
  local ok, holder, key = pcall(self.Holder, self)
  if not ok then self:EndCmd(); error(holder, 0) end
  local before = native.GetMember(holder, key)
  local stored, why = native.SetMember(holder, key, self.value)
  self:EndCmd()
  if not stored then
    native.Error("set_script_value_by_keys_command: " .. tostring(key) .. " refused the value: " .. tostring(why))
    return false
  end
  self.before = before
  return true
end

function set_value:Undo()
  self:BeginCmd()
  local ok, holder, key = pcall(self.Holder, self)
  if ok then native.SetMember(holder, key, self.before) end
  self:EndCmd()
end

-- The edit system: the scenes, the selection, the play state and the open scene's file.
local editsystem = setmetatable({}, {__index = function(_, key)
  if key == "sceneFile" then return native.SceneFile() end
end})
function editsystem.GetEditScene() return native.EditScene() end
function editsystem.GetGameScene() return native.GameScene() end
function editsystem.Select(...) return native.Select((unself(editsystem, ...))) end
function editsystem.IsPlay() return native.IsPlay() end
function editsystem.SetPlay(...) return native.SetPlay((unself(editsystem, ...))) end

local modules = {
  ["window.editor.command.command"] = command,
  ["window.editor.command.commands.create_component_command"] = create_component,
  ["window.editor.command.commands.scriptcomponent.add_script_command"] = add_script,
  ["window.editor.command.commands.scriptcomponent.set_script_value_by_keys_command"] = set_value,
  ["editsystem"] = editsystem,
}
return {modules = modules, classes = classes}
)lua";

}  // namespace glimmora::editorscripts
