#include "script/install.h"

#include "core/install.h"
#include "core/script_files.h"
#include "runtime/runtime.h"
#include "script/script_host.h"

namespace glimmora::script {

constexpr runtime::Library kLibrary{"script", {&core::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<ScriptHost>();
  // The layers below run script files (user scripts of the editor's actors) through the host.
  runtime.Get<core::ScriptFiles>().SetRunner(
      [&runtime](const std::string& path) -> std::optional<value::Value> {
        ScriptHost& host = runtime.Get<ScriptHost>();
        CompileResult compiled = host.Compile(path);
        if (!compiled.ok()) return std::nullopt;
        return host.Run(compiled.chunk).value_or(value::Value());
      });
}

}  // namespace glimmora::script
