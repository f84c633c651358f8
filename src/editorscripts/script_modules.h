#pragma once
// The editor's script modules: the command base "window.editor.command.command", the command
// manager "window.editor.command.command_manager" (command_manager.h, a service of the runtime), the
// scene commands (each also a module under "window.editor.command.commands.", and a class of the
// command base by its name), the blueprint commands (blue_commands.h), "editsystem" and
// "fileutility", registered in the runtime's script host, and the editor host's object, the global
// `g_callbackhandle` (AsyncInvoker, AsyncEnd, AsyncBegin over EditorHost).
#include <string>
#include <vector>

#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::editorscripts {

// The prefix of every command module.
inline constexpr const char* kCommandModules = "window.editor.command.commands.";

// Registers the modules; false, with a logged error, when their scripts cannot run.
bool RegisterScriptModules(runtime::Runtime& runtime);

// Files a command class made with the command base's `extend` (so registered by its class name) as
// the script module `moduleName` too, which `cmd` and CommandClass then also find by the module's
// last name ("a.b.create_state_command": "create_state_command"); false when the scripts are not
// installed or the value is no command class.
bool RegisterCommandModule(runtime::Runtime& runtime, const std::string& moduleName,
                           const value::Value& commandClass);

// The command class registered under the name (a class name or a module name), or absent.
value::Value CommandClass(runtime::Runtime& runtime, const std::string& name);

// What a command run by the host came to: its answer, or (raised) its error.
struct CommandOutcome {
  bool raised = false;
  value::Value answer;   // the command's answer, or the error's text
  value::Value command;  // the command that ran (RunCommand)
};
// Builds a command of the class from the arguments and runs it through the command manager
// (BuildCommand, CommandManager::DoIt).
CommandOutcome RunCommand(runtime::Runtime& runtime, const value::Value& commandClass,
                          const value::Values& args);
// The result field a query command's class names (its `resultField`), or "" for a command that
// answers through DoIt.
std::string ResultField(const value::Value& commandClass);
// Builds a query command of the class from the arguments, runs it through the command manager and
// answers its result field.
CommandOutcome RunQuery(runtime::Runtime& runtime, const value::Value& commandClass,
                        const value::Values& args);
// The command manager's Undo or Redo.
CommandOutcome StepHistory(runtime::Runtime& runtime, bool redo);

}  // namespace glimmora::editorscripts
