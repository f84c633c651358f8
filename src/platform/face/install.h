#pragma once
// The face-beauty renderer in a runtime: nothing of its own (it draws through the engine stand-in).
#include "platform/tamrixcore/install.h"
#include "platform/vision/install.h"
#include "runtime/library.h"

namespace glimmora::face {

inline constexpr runtime::Library kLibrary{"face", {&tamrixcore::kLibrary, &vision::kLibrary}, nullptr};

}  // namespace glimmora::face
