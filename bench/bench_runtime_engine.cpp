// The benchmark runtime with the engine layer.
#include "bench_runtime.h"
#include "blueprint_events/install.h"
#include "bundle_loading/install.h"
#include "detection/install.h"
#include "engine/layer/tamrixengine.h"
#include "platform/host/install.h"
#include "platform/mlservice/install.h"
#include "platform/vision/install.h"

namespace glimmora::bench {

runtime::Runtime& EngineLayer(runtime::OwnedRuntime& owned) {
  CoreOnly(owned);
  EngineStandIn(owned);
  mlservice::Install(*owned);
  vision::Install(*owned);
  host::Install(*owned);
  bundle_loading::Install(*owned);
  blueprint_events::Install(*owned);
  detection::Install(*owned);
  engine::Install(*owned);
  return *owned;
}

}  // namespace glimmora::bench
