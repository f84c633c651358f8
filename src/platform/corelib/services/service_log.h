#pragma once
// Logging from either side of a service: on a service thread lines go to the log of the runtime that
// owns the service system (its writer is handed to the thread when it starts); on any other thread
// to the log system as usual. Lines are whole: the sink is guarded.
#include <functional>
#include <string_view>

#include "platform/corelib/log.h"

namespace glimmora::corelib {

using ServiceLogWriter = std::function<void(LogLevel, std::string_view)>;

// Whether the calling thread is one of a service system's threads.
bool OnServiceThread();

void ServiceLog(LogLevel level, std::string_view text);
inline void ServiceLogInfo(std::string_view text) {
  ServiceLog(LogLevel::Info, text);
}
inline void ServiceLogError(std::string_view text) {
  ServiceLog(LogLevel::Error, text);
}

namespace detail {
// Installs the writer of the calling service thread for the scope's life.
class ServiceThreadScope {
 public:
  explicit ServiceThreadScope(const ServiceLogWriter* writer);
  ~ServiceThreadScope();
  ServiceThreadScope(const ServiceThreadScope&) = delete;
  ServiceThreadScope& operator=(const ServiceThreadScope&) = delete;

 private:
  const ServiceLogWriter* previous_;
};
}  // namespace detail

}  // namespace glimmora::corelib
