#pragma once
// The cartoon avatar in a runtime: the analysis client `web`, the resource lookup `resloader` and the
// loader `loader`, one of each, reached as services (runtime.Get<cartoon::Loader>()).
#include "runtime/library.h"

namespace glimmora::avatar::cartoon {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::avatar::cartoon
