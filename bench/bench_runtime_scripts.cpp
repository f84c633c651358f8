// The benchmark runtime of the script host.
#include "bench_runtime.h"
#include "script/install.h"

namespace glimmora::bench {

runtime::Runtime& Scripts(runtime::OwnedRuntime& owned) {
  owned->Install(script::kLibrary);
  return *owned;
}

}  // namespace glimmora::bench
