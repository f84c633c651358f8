#pragma once
// The avatar message hub in a runtime.
#include "platform/avatarhub/vtuber_msg_hub.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace glimmora::avatarhub {

// The library's own step: the hub, empty. Runtime::Install runs it once.
inline void Install(runtime::Runtime& runtime) {
  runtime.Provide<vtuber_msg_hub>();
}
inline constexpr runtime::Library kLibrary{"avatarhub", {}, &Install};

}  // namespace glimmora::avatarhub
