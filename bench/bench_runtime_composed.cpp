// The benchmark runtime composed by the root.
#include "bench_runtime.h"
#include "composition/composition.h"

namespace glimmora::bench {

runtime::Runtime& Composed(runtime::OwnedRuntime& owned) {
  composition::Install(*owned, {});
  return *owned;
}

}  // namespace glimmora::bench
