#pragma once
// The machine-learning service stand-in in a runtime: its service feed and the shells of its modules.
#include "platform/tamrixcore/install.h"
#include "runtime/library.h"

namespace glimmora::mlservice {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{"mlservice", {&tamrixcore::kLibrary}, &Install};

}  // namespace glimmora::mlservice
