// The benchmark runtime with the engine layer.
#include "bench_runtime.h"
#include "engine/install.h"

namespace glimmora::bench {

runtime::Runtime& EngineLayer(runtime::OwnedRuntime& owned) {
  owned->Install(engine::kLibrary);
  return *owned;
}

}  // namespace glimmora::bench
