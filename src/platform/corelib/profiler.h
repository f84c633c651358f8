#pragma once
// OrvelProfiler: the core library's profiler, one per runtime. Named scopes are registered once and entered
// around the work they measure; while the profiler runs it counts each scope's calls and time, and frames
// marked by the caller. The report is plain text, one line per scope:
//   <name> calls=<n> total_ms=<t> mean_us=<m>
// after a first line "frames=<n> elapsed_ms=<t>".
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace glimmora::corelib {

class OrvelProfiler {
 public:
  using ScopeHandle = std::uint32_t;
  using Clock = std::chrono::steady_clock;

  // A scope being measured; ExitScope (or destruction) closes it once.
  class Scope {
   public:
    Scope(OrvelProfiler* profiler, ScopeHandle handle);
    Scope(Scope&& other) noexcept;
    Scope& operator=(Scope&&) = delete;
    ~Scope() { ExitScope(); }
    void ExitScope();

   private:
    OrvelProfiler* profiler_;
    ScopeHandle handle_;
    Clock::time_point start_;
  };

  ScopeHandle RegisterScopeName(std::string_view name);  // the same handle for the same name
  Scope EnterScope(ScopeHandle handle);

  void Start();  // clears what was measured and starts measuring
  void Stop();
  bool Running() const;
  void MarkFrame();
  std::string Report() const;
  // Writes the report; false (with a logged error) when the file cannot be written.
  bool WriteReport(const std::string& path) const;

 private:
  struct Stat {
    std::string name;
    std::uint64_t calls = 0;
    Clock::duration total{};
  };
  void Record(ScopeHandle handle, Clock::duration spent);

  mutable std::mutex mutex_;
  std::vector<Stat> stats_;
  std::unordered_map<std::string, ScopeHandle> handles_;
  bool running_ = false;
  std::uint64_t frames_ = 0;
  Clock::time_point started_{};
  Clock::duration elapsed_{};
};

// The scope of that name entered on the profiler, or nothing without one: for operations that run
// inside their scope once a profiler is handed to their owner.
inline std::optional<OrvelProfiler::Scope> EnterScopeIf(OrvelProfiler* profiler, std::string_view name) {
  if (!profiler) return std::nullopt;
  return profiler->EnterScope(profiler->RegisterScopeName(name));
}

}  // namespace glimmora::corelib
