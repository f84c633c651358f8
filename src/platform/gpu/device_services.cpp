/*
 * Looks up the current runtime's services anew at each call and keeps none of them.
 */
#include "platform/gpu/device_services.h"

#include "platform/corelib/file_system.h"
#include "platform/corelib/image_limits.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"

namespace glimmora::gpu {

DeviceServices CurrentRuntimeServices() {
  runtime::Runtime& runtime = runtime::Current();
  return {&runtime.Get<corelib::ILogSystem>(), &runtime.Get<corelib::IFileSystem>(),
          &runtime.Get<corelib::ImageLimits>()};
}

PathResolver CurrentRuntimePathResolver() {
  // The lambda captures nothing, so a resolver kept across a change of runtime follows the new
  // one.
  return [](std::string_view path) { return FileServicePathResolver(*CurrentRuntimeServices().files)(path); };
}

}  // namespace glimmora::gpu
