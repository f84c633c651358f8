#include "camera/install.h"

#include "feature/script_garbage.h"
#include "runtime/runtime.h"
#include "script/script_host.h"

namespace glimmora::camera {

void Install(runtime::Runtime& runtime) {
  // The package scripts' state goes with every full collection the entries ask for.
  runtime.Get<feature::ScriptGarbage>().AddCollector([&runtime] {
    if (auto* scripts = runtime.Find<script::ScriptHost>()) scripts->Collect();
  });
}

}  // namespace glimmora::camera
