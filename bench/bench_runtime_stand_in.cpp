// The benchmark runtime of the engine stand-in alone.
#include "bench_runtime.h"
#include "platform/corelib/install.h"
#include "platform/tamrixcore/install.h"
#include "value/install.h"

namespace glimmora::bench {

runtime::Runtime& EngineStandIn(runtime::OwnedRuntime& owned) {
  value::Install(*owned);
  corelib::Install(*owned);
  tamrixcore::Install(*owned);
  return *owned;
}

}  // namespace glimmora::bench
