/*
 * Builds one table of four functions per head module and registers it with the runtime's script
 * host. A script call passes through the wrapper made by Bind, which strips the module table of a
 * colon call, and then reaches the module, looked up in the runtime at that moment. Bad arguments
 * are logged or replaced by a default instead of raising an error.
 */
#include "avatar/heads/script_modules.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "avatar/heads/blendshape/blendshape_module.h"
#include "avatar/heads/facemesh/facemesh.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::heads {
namespace {

// The arguments after the module itself when the script called with a colon.
value::Values Arguments(const value::Values& args, const value::TablePtr& module) {
  // A colon call such as facemesh:Update(0.5) arrives as (facemesh, 0.5) and leaves as (0.5); a
  // dot call passes unchanged. The test is for the same table, so another table given as first
  // argument is kept.
  if (!args.empty() && module && args.front().asTable() == module) return {args.begin() + 1, args.end()};
  return args;
}

using Operation = std::function<value::Values(runtime::Runtime&, const value::Values&)>;

void Bind(const value::TablePtr& module, runtime::Runtime* owner, const char* name, Operation operation) {
  // The module's table holds this function, so a strong pointer back to the table would make a
  // cycle that keeps both alive for good.
  std::weak_ptr<value::Table> weak = module;
  module->rawset(name,
                 value::Value(value::MakeFunction(name, [weak, owner, operation](const value::Values& args) {
                   return operation(*owner, Arguments(args, weak.lock()));
                 })));
}

// The four lifecycle operations of a module M under its name.
template <class M>
void RegisterLifecycle(runtime::Runtime& runtime, const std::string& name) {
  // The modules live in the runtime's script host, so the runtime outlives them.
  runtime::Runtime* owner = &runtime;
  value::TablePtr module = value::Table::Make();
  Bind(module, owner, "Initialize", [](runtime::Runtime& rt, const value::Values&) {
    rt.Get<M>().Initialize();
    return value::Values{};
  });
  Bind(module, owner, "LoadConfig", [name](runtime::Runtime& rt, const value::Values& args) {
    // No argument and an argument that is not text end the same way: a log line and false for the
    // script.
    const std::string* path = args.empty() ? nullptr : args.front().asString();
    if (!path) {
      core::ERROR(name + ".LoadConfig: the configuration path must be a text");
      return value::Values{value::Value::boolean(false)};
    }
    const std::optional<std::string> full = rt.Get<corelib::IFileSystem>().PathAssembly(*path);
    if (!full || full->empty()) {
      core::ERROR(name + ".LoadConfig: the path " + *path + " does not resolve");
      return value::Values{value::Value::boolean(false)};
    }
    return value::Values{value::Value::boolean(rt.Get<M>().LoadConfig(*full))};
  });
  Bind(module, owner, "Update", [](runtime::Runtime& rt, const value::Values& args) {
    // A missing or non-numeric time counts as 0, so the module is still updated.
    const std::optional<double> time = args.empty() ? std::nullopt : args.front().asNumber();
    rt.Get<M>().Update(time.value_or(0.0));
    return value::Values{};
  });
  Bind(module, owner, "ReleaseResource", [](runtime::Runtime& rt, const value::Values&) {
    rt.Get<M>().ReleaseResource();
    return value::Values{};
  });
  runtime.Get<script::ScriptHost>().RegisterModule(name, value::Value(module));
}

}  // namespace

void RegisterScriptModules(runtime::Runtime& runtime) {
  RegisterLifecycle<facemesh>(runtime, "facemesh");
  RegisterLifecycle<blendshape>(runtime, "blendshape");
}

}  // namespace glimmora::avatar::heads
