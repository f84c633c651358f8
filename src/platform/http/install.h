#pragma once
// The HTTP client in a runtime: one HttpClient, with the HTTP library's time-outs and the thread sleep.
#include "runtime/library.h"

namespace glimmora::http {

void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::http
