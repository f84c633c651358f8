/*
 * Picks the sink of a log line through a per-thread pointer: a scope sets it for a service thread,
 * and other threads find it null.
 */
#include "platform/corelib/services/service_log.h"

namespace glimmora::corelib {

namespace {
thread_local const ServiceLogWriter* threadWriter = nullptr;
}  // namespace

bool OnServiceThread() {
  return threadWriter != nullptr;
}

void ServiceLog(LogLevel level, std::string_view text) {
  // A service thread whose writer is an empty function falls back to WriteLog.
  if (threadWriter && *threadWriter)
    (*threadWriter)(level, text);
  else
    WriteLog(level, text);
}

namespace detail {
ServiceThreadScope::ServiceThreadScope(const ServiceLogWriter* writer) : previous_(threadWriter) {
  threadWriter = writer;
}
ServiceThreadScope::~ServiceThreadScope() {
  threadWriter = previous_;
}
}  // namespace detail

}  // namespace glimmora::corelib
