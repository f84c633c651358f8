#pragma once
// The core library in a runtime: the log, the file service with its path prefixes, the profiler, the
// worker services, the static ids and the timer.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::corelib {

// Installs the library into the runtime once, after the libraries it builds on (value).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::corelib
