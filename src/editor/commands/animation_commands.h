#pragma once

#include "runtime/runtime_fwd.h"
// The undoable commands on an animation component's state machines, for the effect editor: 26
// command classes of the editor's command base, each the script module
// "common.script.orvelcore.command.commands.animationcomponent.<module>" that answers its class, and
// each found by `cmd` and the command manager by its class or module name. The editor builds one with
// the component's id (its static id, or the content path of the component or of its node) and the
// ids it works on, and runs it through the command manager, which can then undo it:
//
//   local folder = "common.script.orvelcore.command.commands.animationcomponent."
//   manager.DoIt(require(folder .. "create_state_command")("scene/model/anim"))
//
// Queries are commands too: their result lies in a field of the command after DoIt, the one their
// class names as `resultField` (`_isRunning`, `_isTransition`, `_Conditions`, `_parameters`,
// `_names`, `_name`, `_pt`).
namespace glimmora::editor::commands {

// Makes the command classes and registers their modules; false, with a logged error, when a script
// of them cannot run or the editor's scripts are not installed.
bool RegisterAnimationCommands(runtime::Runtime& runtime);

}  // namespace glimmora::editor::commands
