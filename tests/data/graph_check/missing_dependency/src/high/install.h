#pragma once
// High's record names nothing below it: the graph check refuses this.
#include "low/install.h"
#include "runtime/library.h"

namespace glimmora::high {

void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{"high", {}, &Install};

}  // namespace glimmora::high
