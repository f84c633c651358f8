// The benchmark runtime of the core alone.
#include "bench_runtime.h"
#include "core/install.h"

namespace glimmora::bench {

runtime::Runtime& CoreOnly(runtime::OwnedRuntime& owned) {
  owned->Install(core::kLibrary);
  return *owned;
}

}  // namespace glimmora::bench
