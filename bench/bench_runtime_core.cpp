// The benchmark runtime of the core alone.
#include "bench_runtime.h"
#include "core/install.h"
#include "platform/corelib/install.h"
#include "value/install.h"

namespace glimmora::bench {

runtime::Runtime& CoreOnly(runtime::OwnedRuntime& owned) {
  value::Install(*owned);
  corelib::Install(*owned);
  core::Install(*owned);
  return *owned;
}

}  // namespace glimmora::bench
