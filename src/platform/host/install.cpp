/*
 * Puts a BridgeModule into the runtime with nothing registered, once the tamrixcore library it
 * names is installed.
 */
#include "platform/host/install.h"

#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/install.h"
#include "runtime/runtime.h"

namespace glimmora::host {

constexpr runtime::Library kLibrary{"host", {&tamrixcore::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<BridgeModule>();
}

}  // namespace glimmora::host
