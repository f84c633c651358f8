/*
 * Provides one HttpClient to a runtime; kLibrary carries Install under the name "http".
 */
#include "platform/http/install.h"

#include "platform/http/http_client.h"
#include "runtime/runtime.h"

namespace glimmora::http {

constexpr runtime::Library kLibrary{"http", {}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<HttpClient>();
}

}  // namespace glimmora::http
