// The callback registry and the command entry of `main` (outside editor mode only).
#include <string>

#include "camera/camera_entry.h"
#include "camera/entry_modules.h"
#include "camera/exec_command.h"
#include "core/logging.h"
#include "core/services/callback_registry.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

// The start of a command as a log line shows it.
std::string Excerpt(std::string_view command) {
  constexpr std::size_t kShown = 80;
  if (command.size() <= kShown) return std::string(command);
  return std::string(command.substr(0, kShown)) + "...";
}

core::Values RegisterCallback(CameraEntry& entry, const core::Values& args) {
  const core::FunctionPtr function = core::Arg(args, 0).asFunction();
  if (!function) {
    core::ERROR("RegisterCallback: the callback is not a function; nothing is registered");
    return {};
  }
  const auto registration = entry.Runtime().Get<core::CallbackRegistry>().RegisterCallback(function);
  return {entry.Agent(), core::Int(registration.index)};
}

core::Values CallbackFunction(CameraEntry& entry, const core::Values& args) {
  const std::optional<std::int64_t> index = core::Arg(args, 0).asInteger();
  if (!index) {
    core::ERROR("CallbackFunction: the index is not a whole number");
    return {core::Bool(true)};
  }
  const core::Values rest(args.begin() + 1, args.end());
  return entry.Runtime().Get<core::CallbackRegistry>().CallbackFunction(*index, rest);
}

core::Values ExecCommand(CameraEntry& entry, const core::Values& args) {
  const std::string* command = core::Arg(args, 0).asString();
  if (!command) {
    core::ERROR("Exec: the command is not a text");
    return {core::Bool(false)};
  }
  return entry.Exec(*command);
}

}  // namespace

core::Values CameraEntry::Exec(std::string_view command) {
  runtime::RuntimeScope scope(runtime_);
  if (settings_.editor) {
    core::ERROR("Exec: not offered in editor mode");
    return {core::Bool(false)};
  }
  std::optional<ParsedCommand> call = ParseCommand(command);
  if (!call) {
    core::ERROR("Exec: not one call of literal arguments: " + Excerpt(command));
    return {core::Bool(false)};
  }
  if (!HasEntry(call->name)) {
    core::ERROR("Exec: no host entry " + call->name);
    return {core::Bool(false)};
  }
  return CallEntry(call->name, call->args).value_or(core::Values{});
}

void BindRegistryEntries(CameraEntry& entry) {
  if (entry.Settings().editor) return;
  entry.Bind("RegisterCallback",
             [&entry](const core::Values& args) { return RegisterCallback(entry, args); });
  entry.Bind("CallbackFunction",
             [&entry](const core::Values& args) { return CallbackFunction(entry, args); });
  entry.Bind("Exec", [&entry](const core::Values& args) { return ExecCommand(entry, args); });
}

}  // namespace glimmora::camera
