#pragma once
// NextInCount: a numbering of the runtime's own (object ids, handles, serial numbers). Each key, the
// address of a static object of the caller, counts 1, 2, 3, ... in each runtime apart.
#include <cstdint>

#include "runtime/runtime.h"

namespace glimmora::runtime {

inline std::int64_t NextInCount(Runtime& runtime, const void* key) {
  return ++runtime.Local<std::int64_t>(key, [] { return std::int64_t{0}; });
}

}  // namespace glimmora::runtime
