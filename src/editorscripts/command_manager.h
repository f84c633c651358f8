#pragma once
// CommandManager: the editor's history of commands, the module "window.editor.command.command_manager"
// (DoIt, Undo, Redo, UndoCount, RedoCount, Clear, called with a dot or a colon). A command is a
// table with DoIt (and Undo): a script command of the command base, or an EditCommand made in C++,
// which runs with no script between. What a command raises reaches the caller of DoIt, Undo or Redo
// unchanged (the script's own message), and the history stays as it was.
//
//   CommandManager& commands = runtime.Get<CommandManager>();
//   const value::Value link = commands.DoIt(BuildCommand(host, linkClass, {path, label, out, in}));
//   commands.Undo();
#include <cstddef>
#include <vector>

#include "value/class_table_fwd.h"
#include "value/function.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::script {
class ScriptHost;
}
namespace glimmora::editorscripts {

class CommandManager {
 public:
  explicit CommandManager(script::ScriptHost& host) : host_(host) {}

  // Runs the command's DoIt and records it, dropping what could be redone, unless it answered false;
  // answers its answer. Raises value::Error when the command raised, or when it is no command.
  value::Value DoIt(const value::Value& command);
  // Takes back the last command recorded (its Undo); false with none. Raises what Undo raised.
  bool Undo();
  // Carries out again the last command taken back (its DoIt); false with none.
  bool Redo();
  std::size_t UndoCount() const { return done_.size(); }
  std::size_t RedoCount() const { return undone_.size(); }
  void Clear();

 private:
  value::Value Run(const value::Value& command, const char* operation);

  script::ScriptHost& host_;
  std::vector<value::Value> done_;  // oldest first
  std::vector<value::Value> undone_;
};

// The module's table over the manager.
value::TablePtr CommandManagerModule(const value::ClassTable& classes, CommandManager& manager);

// A command of the class built from the arguments: a class made in C++ (a class record) constructed
// directly, anything else (a script class, a script constructor) called. Raises value::Error with
// what the constructor raised.
value::Value BuildCommand(script::ScriptHost& host, const value::Value& commandClass, value::Args args);

}  // namespace glimmora::editorscripts
