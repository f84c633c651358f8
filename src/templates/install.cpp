#include "templates/install.h"

#include "runtime/runtime.h"

namespace glimmora::templates {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("templates", {"render", "host"})) return;
}

}  // namespace glimmora::templates
