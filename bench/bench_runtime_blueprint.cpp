// The benchmark runtime of the blueprint runtime.
#include "bench_runtime.h"
#include "blueprint/install.h"

namespace glimmora::bench {

runtime::Runtime& Blueprints(runtime::OwnedRuntime& owned) {
  EngineLayer(owned);
  blueprint::Install(*owned);
  return *owned;
}

}  // namespace glimmora::bench
