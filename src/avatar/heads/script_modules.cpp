#include "avatar/heads/script_modules.h"

#include <memory>
#include <optional>
#include <string>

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
  if (!args.empty() && module && args.front().asTable() == module) return {args.begin() + 1, args.end()};
  return args;
}

using Operation = std::function<value::Values(runtime::Runtime&, const value::Values&)>;

void Bind(const value::TablePtr& module, runtime::Runtime* owner, const char* name, Operation operation) {
  std::weak_ptr<value::Table> weak = module;
  module->rawset(name,
                 value::Value(value::MakeFunction(name, [weak, owner, operation](const value::Values& args) {
                   return operation(*owner, Arguments(args, weak.lock()));
                 })));
}

value::Values FaceMeshLoad(runtime::Runtime& runtime, const value::Values& args) {
  const std::string* path = args.empty() ? nullptr : args.front().asString();
  if (!path) {
    core::ERROR("facemesh.LoadConfig: the configuration path must be a text");
    return {value::Value::boolean(false)};
  }
  const std::optional<std::string> full = runtime.Get<corelib::IFileSystem>().PathAssembly(*path);
  if (!full || full->empty()) {
    core::ERROR("facemesh.LoadConfig: the path " + *path + " does not resolve");
    return {value::Value::boolean(false)};
  }
  return {value::Value::boolean(runtime.Get<facemesh>().LoadConfig(*full))};
}

}  // namespace

void RegisterScriptModules(runtime::Runtime& runtime) {
  // The modules live in the runtime's script host, so the runtime outlives them.
  runtime::Runtime* owner = &runtime;
  value::TablePtr mesh = value::Table::Make();
  Bind(mesh, owner, "Initialize", [](runtime::Runtime& rt, const value::Values&) {
    rt.Get<facemesh>().Initialize();
    return value::Values{};
  });
  Bind(mesh, owner, "LoadConfig", FaceMeshLoad);
  Bind(mesh, owner, "Update", [](runtime::Runtime& rt, const value::Values& args) {
    const std::optional<double> time = args.empty() ? std::nullopt : args.front().asNumber();
    rt.Get<facemesh>().Update(time.value_or(0.0));
    return value::Values{};
  });
  Bind(mesh, owner, "ReleaseResource", [](runtime::Runtime& rt, const value::Values&) {
    rt.Get<facemesh>().ReleaseResource();
    return value::Values{};
  });
  runtime.Get<script::ScriptHost>().RegisterModule("facemesh", value::Value(mesh));
}

}  // namespace glimmora::avatar::heads
