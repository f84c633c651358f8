#include "script/install.h"

#include "runtime/runtime.h"
#include "script/script_host.h"

namespace glimmora::script {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("script", {"core"})) return;
  runtime.Provide<ScriptHost>();
}

}  // namespace glimmora::script
