#pragma once
// The script text of the editor's blueprint commands. The chunk takes the blueprint edits
// (blue_edits.h), the native helpers, the command base and the table of modules, and adds its
// modules to that table:
//   - blue_command (module "...blueprintcomponent.blue_command"): one constructor per exported graph
//     operation, blue_command.LinkPinToPin(contentPath, wrapLabel, outputPin, inputPin) and so on;
//     each class is also registered by its name "blue_command.<operation>";
//   - the node and reference commands add_blue_print_node(contentPath, wrapLabel, classPath, x, y,
//     ...), add_blue_print_node_ed, create_comp_ref_node(contentPath, wrapLabel, component, x, y),
//     create_scriptcomp_ins_ref_node, create_camera_posteffect_ref_node, create_blueprint_ref and
//     create_variable_ref_node (the arguments of their graph operations after the wrap label);
//   - append_source and remove_source (blueprint component path, source path);
//   - add_blueprint_class_command(blueprintComponentPath, classScriptPath).
// The content path names a blueprint component, or a node that has one; the wrap label names the
// editor's view of the graph and is kept with the command. Each command answers its operation's
// answer; one that refused answers false and is not recorded; its undo is the edit's inverse.
namespace glimmora::editorscripts {

inline constexpr const char* kBlueCommandScripts = R"lua(
local blue, native, command, modules = ...
local prefix = "window.editor.command.commands.blueprintcomponent."

-- The blueprint component (or its node) under the command's content path.
local function content(self)
  local found = self:GetContent(self.path)
  if found == nil then error(self.__name .. ": nothing under '" .. tostring(self.path) .. "'", 0) end
  return found
end

local function blueprint(self)
  local bp, why = blue.BlueprintOf(content(self))
  if bp == nil then error(self.__name .. ": " .. tostring(why) .. " ('" .. tostring(self.path) .. "')", 0) end
  return bp
end

-- Settles an edit's answers: its answer, recorded with its undo; false when it refused; raises when
-- it could not run.
local function settle(self, operation, answer, undo)
  if undo ~= nil and type(undo) ~= "string" then  -- the undo, a native function
    self.undo = undo
    return answer
  end
  if answer == false then
    native.Error(self.__name .. ": " .. operation .. " refused" .. (undo and (": " .. tostring(undo)) or ""))
    return false
  end
  error(self.__name .. ": " .. operation .. " could not run" .. (undo and (": " .. tostring(undo)) or ""), 0)
end

-- A graph command's edit: the blueprint under the path of the command's scene found and the operation
-- applied in one native call (the content as GetContent finds it).
local function applyToBlueprint(self, operation)
  local status, answer, undo =
      blue.ApplyAt(self.sceneId, self.path, operation, table.unpack(self.args, 1, self.args.n))
  if status == "nothing" then error(self.__name .. ": nothing under '" .. tostring(self.path) .. "'", 0) end
  if status == "noblueprint" then
    error(self.__name .. ": " .. tostring(answer) .. " ('" .. tostring(self.path) .. "')", 0)
  end
  return settle(self, operation, answer, undo)
end

local function edit(self, find, operation)
  if find == blueprint then return applyToBlueprint(self, operation) end
  return settle(self, operation, blue[operation](find(self), table.unpack(self.args, 1, self.args.n)))
end

local function run(self, find, operation)
  self:BeginCmd()
  local ok, answer = pcall(edit, self, find, operation)
  self:EndCmd()
  if not ok then error(answer, 0) end
  return answer
end

local function undo(self)
  self:BeginCmd()
  local inverse = self.undo
  self.undo = nil
  if inverse then inverse() end
  self:EndCmd()
end

-- A command class over one edit: (content path, [wrap label,] the edit's arguments).
local function editCommand(name, operation, find, labelled)
  local class = command.extend(name)
  function class:ctor(path, ...)
    self.path = path
    if labelled then
      self.label = ...
      self.args = table.pack(select(2, ...))
    else
      self.args = table.pack(...)
    end
  end
  function class:DoIt() return run(self, find, operation) end
  class.Undo = undo
  return class
end

local blue_command = {}
for _, operation in ipairs(blue.ExportNames()) do
  blue_command[operation] = editCommand("blue_command." .. operation, operation, blueprint, true)
end
modules[prefix .. "blue_command"] = blue_command

local nodeCommands = {
  add_blue_print_node = "AddBluePrintNode",
  add_blue_print_node_ed = "AddBluePrintNodeEd",
  create_comp_ref_node = "CreateCompRefNode",
  create_scriptcomp_ins_ref_node = "CreateScriptCompInsRefNode",
  create_camera_posteffect_ref_node = "CreateCameraPostEffectRefNode",
  create_blueprint_ref = "CreateBlueprintRefNodeEd",
  create_variable_ref_node = "CreateVarRefNode",
}
for name, operation in pairs(nodeCommands) do
  modules[prefix .. name] = editCommand(name, operation, blueprint, true)
end
modules[prefix .. "append_source"] = editCommand("append_source", "AppendSource", content, false)
modules[prefix .. "remove_source"] = editCommand("remove_source", "RemoveSource", content, false)
modules[prefix .. "add_blueprint_class_command"] =
    editCommand("add_blueprint_class_command", "AddClass", content, false)
)lua";

}  // namespace glimmora::editorscripts
