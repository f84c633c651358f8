#include "platform/corelib/profiler.h"

#include <cstdio>
#include <fstream>

#include "platform/corelib/log.h"

namespace glimmora::corelib {

OrvelProfiler::Scope::Scope(OrvelProfiler* profiler, ScopeHandle handle)
    : profiler_(profiler), handle_(handle), start_(Clock::now()) {}

OrvelProfiler::Scope::Scope(Scope&& other) noexcept
    : profiler_(other.profiler_), handle_(other.handle_), start_(other.start_) {
  other.profiler_ = nullptr;
}

void OrvelProfiler::Scope::ExitScope() {
  if (!profiler_) return;
  profiler_->Record(handle_, Clock::now() - start_);
  profiler_ = nullptr;
}

OrvelProfiler::ScopeHandle OrvelProfiler::RegisterScopeName(std::string_view name) {
  std::lock_guard lock(mutex_);
  auto it = handles_.find(std::string(name));
  if (it != handles_.end()) return it->second;
  const auto handle = static_cast<ScopeHandle>(stats_.size());
  stats_.push_back(Stat{std::string(name)});
  handles_.emplace(std::string(name), handle);
  return handle;
}

OrvelProfiler::Scope OrvelProfiler::EnterScope(ScopeHandle handle) {
  return Scope(this, handle);
}

void OrvelProfiler::Record(ScopeHandle handle, Clock::duration spent) {
  std::lock_guard lock(mutex_);
  if (!running_ || handle >= stats_.size()) return;
  stats_[handle].calls += 1;
  stats_[handle].total += spent;
}

void OrvelProfiler::Start() {
  std::lock_guard lock(mutex_);
  for (auto& s : stats_) s = Stat{s.name};
  frames_ = 0;
  elapsed_ = {};
  started_ = Clock::now();
  running_ = true;
}

void OrvelProfiler::Stop() {
  std::lock_guard lock(mutex_);
  if (!running_) return;
  elapsed_ += Clock::now() - started_;
  running_ = false;
}

bool OrvelProfiler::Running() const {
  std::lock_guard lock(mutex_);
  return running_;
}

void OrvelProfiler::MarkFrame() {
  std::lock_guard lock(mutex_);
  if (running_) ++frames_;
}

std::string OrvelProfiler::Report() const {
  using Ms = std::chrono::duration<double, std::milli>;
  using Us = std::chrono::duration<double, std::micro>;
  std::lock_guard lock(mutex_);
  Clock::duration elapsed = elapsed_ + (running_ ? Clock::now() - started_ : Clock::duration{});
  char line[512];
  std::snprintf(line, sizeof line, "frames=%llu elapsed_ms=%.3f\n", static_cast<unsigned long long>(frames_),
                Ms(elapsed).count());
  std::string text = line;
  for (const auto& s : stats_) {
    if (s.calls == 0) continue;
    std::snprintf(line, sizeof line, " calls=%llu total_ms=%.3f mean_us=%.3f\n",
                  static_cast<unsigned long long>(s.calls), Ms(s.total).count(),
                  Us(s.total).count() / static_cast<double>(s.calls));
    text += s.name + line;
  }
  return text;
}

bool OrvelProfiler::WriteReport(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << Report();
  if (!out) {
    LogError("OrvelProfiler: cannot write the report " + path);
    return false;
  }
  return true;
}

}  // namespace glimmora::corelib
