// The benchmark runtime of the blueprint runtime.
#include "bench_runtime.h"
#include "blueprint_nodes/install.h"

namespace glimmora::bench {

runtime::Runtime& Blueprints(runtime::OwnedRuntime& owned) {
  owned->Install(blueprint_nodes::kLibrary);
  return *owned;
}

}  // namespace glimmora::bench
