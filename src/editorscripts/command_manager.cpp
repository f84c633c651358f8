// Registered from the editor's install with the editor's script modules: the module's operations are
// script bindings over the runtime's manager (held by pointer; the runtime outlives its scripts).
#include "editorscripts/command_manager.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/object_model.h"
#include "editorscripts/edit_command.h"
#include "script/script_host.h"
#include "value/class_record.h"
#include "value/error.h"
#include "value/table_operation.h"

namespace glimmora::editorscripts {
namespace {

// Yields null for a command that is a table but no EditCommand, such as one made by a script
// class; callers take that null as the sign to go through the script host. The const_cast is
// needed because tablePointer gives a const table while DoIt and Undo change the command.
EditCommand* NativeCommand(const value::Value& command) {
  return dynamic_cast<EditCommand*>(const_cast<value::Table*>(command.tablePointer()));
}

}  // namespace

// Serves Undo and Redo. For an EditCommand exactly "DoIt" selects DoIt, and every other name falls
// to Undo. A failure leaves as value::Error before the caller has moved anything between the two
// lists, which is what keeps the history as it was.
value::Value CommandManager::Run(const value::Value& command, const char* operation) {
  if (EditCommand* native = NativeCommand(command)) {
    if (std::string_view(operation) == "DoIt") return native->DoIt();
    native->Undo();
    return {};
  }
  script::ScriptResult done = host_.TryCall(command, operation);
  if (!done.ok()) throw value::Error(done.failure->message);
  return done.first();
}

// Has its own path instead of Run because a value without a DoIt gets a message of its own here.
// With done_ [A] and undone_ [B], a command C that succeeds leaves [A, C] and []; if C answers
// false, both lists stay as they are.
value::Value CommandManager::DoIt(const value::Value& command) {
  value::Value result;
  if (EditCommand* native = NativeCommand(command)) {
    result = native->DoIt();
  } else {
    script::ScriptResult done = host_.TryCall(command, "DoIt");
    if (!done.ok() && done.failure->kind == script::FailureKind::NoOperation)
      throw value::Error("command_manager.DoIt needs a command");
    if (!done.ok()) throw value::Error(done.failure->message);  // a command that raises is not recorded
    result = done.first();
  }
  // Recording comes after the run, so a command whose DoIt runs another one through this manager
  // ends up behind that inner one, and Undo takes the outer one back first.
  if (!(result == value::Bool(false))) {
    done_.push_back(command);
    if (!undone_.empty()) undone_.clear();
  }
  return result;
}

bool CommandManager::Undo() {
  if (done_.empty()) return false;
  // Held by value: the command's own Undo may reach this manager and change done_, which would
  // leave a reference into the vector dangling. The second empty check below covers a Clear made
  // during the run, since pop_back on an empty vector is undefined.
  const value::Value command = done_.back();
  Run(command, "Undo");
  if (!done_.empty()) done_.pop_back();
  undone_.push_back(command);
  return true;
}

// Mirrors Undo, with the most recently undone command at the back: from done_ [A, B], Undo gives
// [A] and [B], and Redo gives [A, B] and [] again.
bool CommandManager::Redo() {
  if (undone_.empty()) return false;
  const value::Value command = undone_.back();
  Run(command, "DoIt");
  if (!undone_.empty()) undone_.pop_back();
  done_.push_back(command);
  return true;
}

void CommandManager::Clear() {
  done_.clear();
  undone_.clear();
}

// The bindings capture a bare pointer, so the manager has to outlive the table and every function
// taken from it.
value::TablePtr CommandManagerModule(const value::ClassTable& classes, CommandManager& manager) {
  CommandManager* m = &manager;
  value::TablePtr module = value::Table::Make();
  value::TableOperations(classes, module, "command_manager")
      .Lenient("DoIt", [m](const value::Value& command) { return m->DoIt(command); })
      .Lenient("Undo", [m] { return m->Undo(); })
      .Lenient("Redo", [m] { return m->Redo(); })
      .Lenient("UndoCount", [m] { return static_cast<std::int64_t>(m->UndoCount()); })
      .Lenient("RedoCount", [m] { return static_cast<std::int64_t>(m->RedoCount()); })
      .Lenient("Clear", [m] { m->Clear(); });
  return module;
}

value::Value BuildCommand(script::ScriptHost& host, const value::Value& commandClass, value::Args args) {
  // A null cast, meaning the value is no class record, falls through to the call by the host.
  if (auto record = std::dynamic_pointer_cast<value::ClassRecord>(commandClass.asTable()))
    return value::Value(core::ConstructFrom(record, args));
  script::ScriptResult made = host.TryInvoke(commandClass, args);
  if (!made.ok()) throw value::Error(made.failure->message);
  return made.first();
}

}  // namespace glimmora::editorscripts
