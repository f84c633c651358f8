#include "platform/corelib/install.h"

#include "platform/corelib/file_system.h"
#include "platform/corelib/image_limits.h"
#include "platform/corelib/log.h"
#include "platform/corelib/profiler.h"
#include "platform/corelib/services/services_system.h"
#include "platform/corelib/static_id.h"
#include "platform/corelib/timer_system.h"
#include "runtime/runtime.h"

namespace glimmora::corelib {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<ILogSystem>();
  runtime.Provide<IFileSystem>();
  runtime.Provide<ImageLimits>();
  runtime.Provide<OrvelProfiler>();
  runtime.Provide<IServicesSystem>();
  runtime.Provide<StaticIds>();
  runtime.Provide<ITimerSystem>();
}

}  // namespace glimmora::corelib
