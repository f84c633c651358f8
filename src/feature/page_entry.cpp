/*
 * Keeps the operations of a page under their names and makes pages by name. Bind stores an
 * operation twice, in a map for calls from C++ and in the script object as a method, so both
 * routes run the same code. Exec parses a command text and then takes the map route through
 * CallEntry. PageEntries holds the makers and calls one anew for each page asked for.
 */
#include "feature/page_entry.h"

#include <stdexcept>

#include "feature/exec_command.h"
#include "platform/corelib/log.h"
#include "platform/corelib/suspendable_context.h"
#include "value/function.h"

namespace glimmora::feature {

PageEntry::PageEntry(std::string name) : PageEntry(std::move(name), Mode::Host) {}

PageEntry::PageEntry(std::string name, Mode mode) : name_(std::move(name)), mode_(mode) {
  // In editor mode the object is its own agent and so holds a reference to itself.
  if (EditorMode()) {
    agent_ = value::Value(object_);
    object_->rawset("_Agent", agent_);
  }
}

PageEntry::~PageEntry() {
  // Emptying the tables drops the references they hold, including the object's own under _Agent,
  // which could otherwise keep it alive.
  object_->clear();
  globals_->clear();
}

void PageEntry::SetAgent(value::Value agent) {
  if (EditorMode()) return;  // the editor's entry is its own agent
  agent_ = std::move(agent);
  object_->rawset("_Agent", agent_);
}

void PageEntry::NeedPause() {
  if (needPause_)
    needPause_();
  else
    corelib::SuspendableContext::Pause();
}

void PageEntry::Bind(const std::string& name, Operation operation) {
  // Binding a name again replaces the operation on both routes.
  operations_[name] = operation;
  object_->rawset(name, value::Value(value::MakeFunction(name, [operation](const value::Values& args) {
                    // A method: the entry comes first.
                    const value::Values rest(args.empty() ? args.begin() : args.begin() + 1, args.end());
                    // A script call object:Name(x) arrives as (object, x) and the operation sees
                    // (x). CallEntry passes its arguments unchanged, so its callers must not put
                    // the entry first.
                    return operation(rest);
                  })));
}

std::optional<value::Values> PageEntry::CallEntry(std::string_view name, const value::Values& args) {
  const auto found = operations_.find(std::string(name));
  if (found == operations_.end()) {
    // The set of missing names limits the log to one line for each name, however often it is
    // called.
    if (missing_.emplace(name).second) corelib::LogError(name_ + " has no entry " + std::string(name));
    return std::nullopt;
  }
  return found->second(args);
}

value::Values PageEntry::Exec(std::string_view command) {
  const std::optional<ParsedCommand> parsed = ParseCommand(command, {.nilArguments = true});
  if (!parsed) {
    corelib::LogError(name_ + ": Exec: '" + std::string(command) + "' is not a call Name(literal, ...)");
    return {value::Value::boolean(false)};
  }
  std::optional<value::Values> answer = CallEntry(parsed->name, parsed->args);
  // An unknown entry and an unreadable command both answer false; only the log tells them apart.
  if (!answer) return {value::Value::boolean(false)};
  return std::move(*answer);
}

void PageEntries::Register(const std::string& name, Maker maker) {
  if (name.empty()) throw std::logic_error("a page entry needs a name");
  // emplace does not overwrite, so the first maker stays registered when a duplicate throws.
  if (!makers_.emplace(name, std::move(maker)).second)
    throw std::logic_error("the page entry " + name + " is registered already");
}

std::unique_ptr<PageEntry> PageEntries::Make(std::string_view name, runtime::Runtime& runtime) const {
  const auto found = makers_.find(std::string(name));
  // An unknown name gives null, which the caller has to test for.
  return found == makers_.end() ? nullptr : found->second(runtime);
}

std::vector<std::string> PageEntries::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, maker] : makers_) names.push_back(name);
  return names;
}

}  // namespace glimmora::feature
