#pragma once
// The host-app bridge module in a runtime (the host registers its bridge there).
#include "platform/tamrixcore/install.h"
#include "runtime/library.h"

namespace glimmora::host {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{"host", {&tamrixcore::kLibrary}, &Install};

}  // namespace glimmora::host
