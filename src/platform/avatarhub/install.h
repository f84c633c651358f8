#pragma once
// The avatar message hub in a runtime.
#include "platform/avatarhub/vtuber_msg_hub.h"
#include "runtime/runtime.h"

namespace glimmora::avatarhub {

// Installs the library into the runtime once: the hub, empty.
inline void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("avatarhub")) return;
  runtime.Provide<vtuber_msg_hub>();
}

}  // namespace glimmora::avatarhub
