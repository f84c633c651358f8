/*
 * Defines the low library's record, with no dependencies and no install function.
 */
#pragma once
#include "runtime/library.h"

namespace glimmora::low {

inline constexpr runtime::Library kLibrary{"low", {}, nullptr};

}  // namespace glimmora::low
