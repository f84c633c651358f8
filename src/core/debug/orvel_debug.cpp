/*
 * Gates frame profiling behind one flag computed at construction, and hands the switches and hooks
 * to callers by name. The start, update and end hooks test that flag first, so they cost almost
 * nothing when it is off. Both the frame counter and the end hook lead to the same report step.
 */
#include "core/debug/orvel_debug.h"

#include "core/logging.h"
#include "platform/corelib/profiler.h"
#include "runtime/runtime.h"
#include "value/function.h"

namespace glimmora::core {

OrvelDebug& OrvelDebug::Load(const DebugPlatform& platform, DebugSwitches switches) {
  // Only the address of this static matters: it is the key of the module's slot in the runtime.
  static const char key = 0;
  runtime::Runtime& rt = runtime::Current();
  return rt.Local<OrvelDebug>(
      &key, [&] { return OrvelDebug(switches, platform, rt.Get<corelib::OrvelProfiler>()); });
}

OrvelDebug::OrvelDebug(DebugSwitches switches, DebugPlatform platform, corelib::OrvelProfiler& profiler,
                       std::string reportPath)
    : switches_(switches), profiler_(profiler), report_path_(std::move(reportPath)) {
  if (switches_.debug && (platform.windows || platform.macos))
    WARNING("orveldebug: no remote script debugger is built in; the debugging hooks do nothing");
  profiling_ = switches_.profiler && platform.windows && !switches_.debug;
}

void OrvelDebug::ProfilerStart() {
  if (profiling_) profiler_.Start();
}

void OrvelDebug::ProfilerUpdate() {
  if (!profiling_) return;
  profiler_.MarkFrame();
  // The equality test fires once, on frame 6000; later frames are still marked and counted but
  // write nothing here.
  if (++frames_ == kReportFrame) WriteReport();
}

void OrvelDebug::ProfilerEnd() {
  if (profiling_) WriteReport();
}

void OrvelDebug::WriteReport() {
  // Recording stops before the report is written, so writing it is not profiled.
  profiler_.Stop();
  profiler_.WriteReport(report_path_);
}

Value OrvelDebug::Global(std::string_view name) {
  // The functions capture this object by pointer, so they must not be called after it is gone.
  const auto hook = [this](const char* hookName, void (OrvelDebug::*method)()) {
    return Value(MakeFunction(hookName, [this, method](const Values&) -> Values {
      (this->*method)();
      return {};
    }));
  };
  if (name == "_DEBUG") return Bool(switches_.debug);
  if (name == "_PROFILER") return Bool(switches_.profiler);
  if (name == "_COROUTINES_ON") return hook("_COROUTINES_ON", &OrvelDebug::CoroutinesOn);
  if (name == "_COROUTINES_OFF") return hook("_COROUTINES_OFF", &OrvelDebug::CoroutinesOff);
  if (name == "_PROFILER_START") return hook("_PROFILER_START", &OrvelDebug::ProfilerStart);
  if (name == "_PROFILER_UPDATE") return hook("_PROFILER_UPDATE", &OrvelDebug::ProfilerUpdate);
  if (name == "_PROFILER_END") return hook("_PROFILER_END", &OrvelDebug::ProfilerEnd);
  return Value();
}

}  // namespace glimmora::core
