/*
 * Logs the fault, then lets the caller's rule decide whether the code goes on to the host. The
 * runtime scope has to be open before Reports runs, because Reports reads the current flags and
 * opens no scope itself.
 */
#include "templates/error_report.h"

#include <string>

#include "core/global_flags.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "templates/host_calls.h"

namespace glimmora::templates {

bool Reports(ReportOn rule) {
  switch (rule) {
    case ReportOn::Android:
      return core::Flags().On(core::Platform::Android);
    case ReportOn::Phones:
      return core::Flags().Phone();
    case ReportOn::EveryPlatform:
      return true;
  }
  return false;
}

void ReportError(runtime::Runtime& runtime, std::string_view line, std::int64_t code, ReportOn rule) {
  runtime::RuntimeScope scope(runtime);  // the log and the flags are the runtime's
  core::ERROR(std::string(line));
  if (Reports(rule)) TemplateHost(runtime).OnErrorReport(code);
}

}  // namespace glimmora::templates
