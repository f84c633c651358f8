#pragma once
// orveldebug: the debug and profiler switches and the five hooks that entry points and the frame
// loop call around effect code.
//
//   _DEBUG            attach the remote script debugger (false as shipped)
//   _PROFILER         profile frames (false as shipped)
//   _COROUTINES_ON    debugging on for the running execution context
//   _COROUTINES_OFF   debugging off for the running execution context
//   _PROFILER_START   start profiling
//   _PROFILER_UPDATE  count one frame; the 6000th stops the profiler and writes "profiler.txt"
//   _PROFILER_END     stop profiling and write the report
//
// The switches are fixed by the build (GLIMMORA_SCRIPT_DEBUG, GLIMMORA_SCRIPT_PROFILER), not by the
// host. The debugger takes precedence: with _DEBUG set the profiler is never used. The debugging
// hooks would attach a remote debugger on the Windows and macOS desktops; this build carries no
// remote debugger, so they stay hooks that do nothing, as when a debugger cannot reach its
// controller. The profiling hooks profile on Windows only, with OrvelProfiler; elsewhere, and as
// shipped, every hook does nothing and may be called any number of times.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::corelib {
class OrvelProfiler;
}

namespace glimmora::core {

#ifndef GLIMMORA_SCRIPT_DEBUG
#define GLIMMORA_SCRIPT_DEBUG 0
#endif
#ifndef GLIMMORA_SCRIPT_PROFILER
#define GLIMMORA_SCRIPT_PROFILER 0
#endif

struct DebugSwitches {
  bool debug = GLIMMORA_SCRIPT_DEBUG != 0;
  bool profiler = GLIMMORA_SCRIPT_PROFILER != 0;
};

// The host's platform flags that the module reads when it loads.
struct DebugPlatform {
  bool windows = false;  // _PLATFORM_WINDOWS
  bool macos = false;    // _PLATFORM_MACOS
};

class OrvelDebug {
 public:
  static constexpr std::int64_t kReportFrame = 6000;
  static constexpr std::string_view kReportFile = "profiler.txt";

  // The module of the current runtime: the first load fixes the switches (the build's unless given) and
  // hooks, later loads (with any flags) answer the same module.
  static OrvelDebug& Load(const DebugPlatform& platform, DebugSwitches switches = {});

  OrvelDebug(DebugSwitches switches, DebugPlatform platform, corelib::OrvelProfiler& profiler,
             std::string reportPath = std::string(kReportFile));

  bool DebugSwitch() const { return switches_.debug; }
  bool ProfilerSwitch() const { return switches_.profiler; }
  // Whether the hooks reach a debugger / the profiler.
  bool DebuggerAttached() const { return false; }
  bool Profiling() const { return profiling_; }

  void CoroutinesOn() {}
  void CoroutinesOff() {}
  void ProfilerStart();
  void ProfilerUpdate();
  void ProfilerEnd();
  // The shared frame counter of the profiling hooks.
  std::int64_t Frames() const { return frames_; }

  // The globals by their names: the switches as booleans, the hooks as functions without
  // arguments; absent for any other name.
  Value Global(std::string_view name);

 private:
  void WriteReport();

  DebugSwitches switches_;
  corelib::OrvelProfiler& profiler_;
  std::string report_path_;
  bool profiling_ = false;
  std::int64_t frames_ = 0;
};

}  // namespace glimmora::core
