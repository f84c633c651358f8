#pragma once
// The editor's blueprint commands, made in C++ over the blueprint edits (blue_edits.h):
//   - blue_command (module "...blueprintcomponent.blue_command"): one class per exported graph
//     operation, blue_command.LinkPinToPin(contentPath, wrapLabel, outputPin, inputPin) and so on,
//     each also registered by its name "blue_command.<operation>";
//   - the node and reference commands add_blue_print_node(contentPath, wrapLabel, classPath, x, y,
//     ...), add_blue_print_node_ed, create_comp_ref_node(contentPath, wrapLabel, component, x, y),
//     create_scriptcomp_ins_ref_node, create_camera_posteffect_ref_node, create_blueprint_ref and
//     create_variable_ref_node (the arguments of their graph operations after the wrap label);
//   - append_source and remove_source (blueprint component path, source path);
//   - add_blueprint_class_command(blueprintComponentPath, classScriptPath).
// The content path names a blueprint component, or a node that has one, in the command's scene; the
// wrap label names the editor's view of the graph and is kept with the command. Each command answers
// its operation's answer; one that refused answers false (logged) and is not recorded; one that could
// not run raises; its undo is the edit's inverse.
#include "runtime/runtime_fwd.h"
#include "value/table.h"

namespace glimmora::editorscripts {

// Makes the classes: each module (blue_command's table, the other commands' classes) into `modules`
// under its module name, each class into `classes` under its class name.
void AddBlueCommands(runtime::Runtime& runtime, value::Table& modules, value::Table& classes);

}  // namespace glimmora::editorscripts
