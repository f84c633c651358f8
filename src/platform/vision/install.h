#pragma once
// The computer-vision and augmented-reality components in a runtime: their component types with the
// engine.
#include "platform/tamrixcore/install.h"
#include "runtime/library.h"

namespace glimmora::vision {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{"vision", {&tamrixcore::kLibrary}, &Install};

}  // namespace glimmora::vision
