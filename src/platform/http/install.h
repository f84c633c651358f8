#pragma once
// The HTTP client in a runtime: one HttpClient, with the HTTP library's time-outs and the thread sleep.
#include "platform/http/http_client.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace glimmora::http {

inline void Install(runtime::Runtime& runtime) {
  runtime.Provide<HttpClient>();
}
inline constexpr runtime::Library kLibrary{"http", {}, &Install};

}  // namespace glimmora::http
