/*
 * Registers the module's service feed and shell modules with a runtime.
 */
#include "platform/mlservice/install.h"

#include "platform/mlservice/cnnseg_shell.h"
#include "platform/mlservice/feed_state.h"
#include "platform/mlservice/pelk_shell.h"
#include "platform/tamrixcore/install.h"
#include "runtime/runtime.h"

namespace glimmora::mlservice {

// Names tamrixcore as a prerequisite, so its library is installed before Install runs here.
constexpr runtime::Library kLibrary{"mlservice", {&tamrixcore::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<ServiceFeed>();
  runtime.Provide<CnnSegModule>();
  runtime.Provide<PelkModule>();
}

}  // namespace glimmora::mlservice
