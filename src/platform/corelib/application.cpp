/*
 * Ends the application once: the flag is set before the handler runs, so a nested Abort returns.
 */
#include "platform/corelib/application.h"

#include "platform/corelib/log.h"

namespace glimmora::corelib {

void IApplication::Abort() {
  if (aborted_) return;
  aborted_ = true;
  LogInfo(handler_ ? "the application is asked to end" : "the application is asked to end; no host listens");
  if (handler_) handler_();
}

}  // namespace glimmora::corelib
