#include "platform/host/install.h"

#include "platform/host/dovrapp.h"
#include "runtime/runtime.h"

namespace glimmora::host {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<BridgeModule>();
}

}  // namespace glimmora::host
