// The callback registry and the command entry of `main` (outside editor mode only).
#include <string>

#include "camera/camera_entry.h"
#include "camera/entry_modules.h"
#include "core/logging.h"
#include "core/services/callback_registry.h"
#include "feature/exec_command.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"

namespace glimmora::camera {
namespace {

// The start of a command as a log line shows it.
std::string Excerpt(std::string_view command) {
  // A command of 80 characters is shown whole; one of 81 is cut to its first 80 and gets three
  // dots, 83 in all.
  constexpr std::size_t kShown = 80;
  if (command.size() <= kShown) return std::string(command);
  return std::string(command.substr(0, kShown)) + "...";
}

value::Values RegisterCallback(CameraEntry& entry, const value::Value& callback) {
  const value::FunctionPtr function = callback.asFunction();
  if (!function) {
    core::ERROR("RegisterCallback: the callback is not a function; nothing is registered");
    return {};
  }
  // The answer pairs the entry's agent with the registration's index, and that index is what
  // CallbackFunction expects as its first argument.
  const auto registration = entry.Runtime().Get<core::CallbackRegistry>().RegisterCallback(function);
  return {entry.Agent(), value::Int(registration.index)};
}

// (index, the callback's arguments...)
value::Values CallbackFunction(CameraEntry& entry, const value::Values& args) {
  std::optional<std::int64_t> index;
  value::Unpack(args, index);
  if (!index) {
    core::ERROR("CallbackFunction: the index is not a whole number");
    return {value::Bool(true)};
  }
  // A set index came from the first value, so there is at least one and begin() + 1 stays in
  // range; a call with the index alone passes on an empty list.
  const value::Values rest(args.begin() + 1, args.end());
  return entry.Runtime().Get<core::CallbackRegistry>().CallbackFunction(*index, rest);
}

// An empty optional stands for an argument that is not a text, so it gets an error of its own and
// never reaches the parser.
value::Values ExecCommand(CameraEntry& entry, const std::optional<std::string>& command) {
  if (!command) {
    core::ERROR("Exec: the command is not a text");
    return {value::Bool(false)};
  }
  return entry.Exec(*command);
}

}  // namespace

value::Values CameraEntry::Exec(std::string_view command) {
  // Opened before the checks, so that the scope covers the parsing and the called entry until this
  // method returns.
  runtime::RuntimeScope scope(runtime_);
  if (settings_.editor) {
    core::ERROR("Exec: not offered in editor mode");
    return {value::Bool(false)};
  }
  std::optional<feature::ParsedCommand> call = feature::ParseCommand(command);
  if (!call) {
    core::ERROR("Exec: not one call of literal arguments: " + Excerpt(command));
    return {value::Bool(false)};
  }
  // Checked here so that an unknown name is logged and answered with false, apart from an entry
  // that runs and answers nothing.
  if (!HasEntry(call->name)) {
    core::ERROR("Exec: no host entry " + call->name);
    return {value::Bool(false)};
  }
  // No answer becomes an empty list, while the refusals above hold one false.
  return CallEntry(call->name, call->args).value_or(value::Values{});
}

// In editor mode none of the three is bound. CameraEntry::Exec still tests the mode itself, since
// it is a member that can be called without the binding.
void BindRegistryEntries(CameraEntry& entry) {
  if (entry.Settings().editor) return;
  entry.Bind(feature::Entry::RegisterCallback, value::Unpacked([&entry](const value::Value& callback) {
               return RegisterCallback(entry, callback);
             }));
  entry.Bind(feature::Entry::CallbackFunction,
             [&entry](const value::Values& args) { return CallbackFunction(entry, args); });
  entry.Bind(feature::Entry::Exec, value::Unpacked([&entry](const std::optional<std::string>& command) {
               return ExecCommand(entry, command);
             }));
}

}  // namespace glimmora::camera
