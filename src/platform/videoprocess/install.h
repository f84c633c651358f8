#pragma once
// The video-processing module in a runtime: nothing of its own.
#include "platform/corelib/install.h"
#include "runtime/library.h"

namespace glimmora::videoprocess {

inline constexpr runtime::Library kLibrary{"videoprocess", {&corelib::kLibrary}, nullptr};

}  // namespace glimmora::videoprocess
