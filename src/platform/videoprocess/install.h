#pragma once
// The video-processing module in a runtime: nothing of its own.
#include "runtime/library.h"

namespace glimmora::videoprocess {

extern const runtime::Library kLibrary;

}  // namespace glimmora::videoprocess
