// The benchmark runtime of the engine stand-in alone.
#include "bench_runtime.h"
#include "platform/tamrixcore/install.h"

namespace glimmora::bench {

runtime::Runtime& EngineStandIn(runtime::OwnedRuntime& owned) {
  owned->Install(tamrixcore::kLibrary);
  return *owned;
}

}  // namespace glimmora::bench
