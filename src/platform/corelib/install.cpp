#include "platform/corelib/install.h"

#include "platform/corelib/application.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/image_limits.h"
#include "platform/corelib/log.h"
#include "platform/corelib/profiler.h"
#include "platform/corelib/services/services_system.h"
#include "platform/corelib/static_id.h"
#include "platform/corelib/timer_system.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/install.h"

namespace glimmora::corelib {

constexpr runtime::Library kLibrary{"corelib", {&value::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<ILogSystem>();
  runtime.Provide<IFileSystem>();
  runtime.Provide<ImageLimits>();
  runtime.Provide<OrvelProfiler>();
  runtime.Provide<IServicesSystem>();
  runtime.Provide<StaticIds>();
  runtime.Provide<ITimerSystem>();
  runtime.Provide<IApplication>();
  // Refused members and calls of bound classes are errors of this runtime's log.
  runtime.Get<value::ClassTable>().SetRefusalLog([](std::string_view text) { LogError(text); });
}

}  // namespace glimmora::corelib
