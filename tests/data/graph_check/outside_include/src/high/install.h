/*
 * Declares the high library's install function and its record, which depends on low.
 */
#pragma once
#include "low/install.h"
#include "runtime/library.h"

namespace glimmora::high {

void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{"high", {&low::kLibrary}, &Install};

}  // namespace glimmora::high
