#pragma once
// The profiler scopes around the entry's per-frame operations. Armed once, last in the load-time
// set-up: when _ENABLED_ORVEL_PROFILER is set then, each operation runs inside the profiler scope of
// its name ("main:SyncUpdate", "TC:Update", ...), whoever calls it; otherwise the operations run as
// they are and the flag is not read again.
#include <optional>
#include <string_view>
#include <utility>

#include "platform/corelib/profiler.h"

namespace glimmora::camera {

class EntryProfiler {
 public:
  // Reads the flag in the current runtime.
  void Arm();
  bool Armed() const { return profiler_ != nullptr; }

  // Runs an internal step inside the scope of that name.
  template <class F>
  decltype(auto) Step(std::string_view scopeName, F&& body) {
    if (!profiler_) return std::forward<F>(body)();
    auto scope = profiler_->EnterScope(profiler_->RegisterScopeName(scopeName));
    return std::forward<F>(body)();  // the scope ends with this frame, also when the body raises
  }

  // Runs a host entry inside its scope ("main:" and the name) when it is a per-frame one.
  template <class F>
  decltype(auto) Run(std::string_view entryName, F&& body) {
    const std::optional<std::string_view> scope = ScopeOfEntry(entryName);
    if (!profiler_ || !scope) return std::forward<F>(body)();
    return Step(*scope, std::forward<F>(body));
  }

  // The scope name of a per-frame host entry, or nothing.
  static std::optional<std::string_view> ScopeOfEntry(std::string_view entryName);

 private:
  corelib::OrvelProfiler* profiler_ = nullptr;
};

}  // namespace glimmora::camera
