#include "platform/corelib/log.h"

#include <cstdio>

#include "runtime/runtime.h"

namespace glimmora::corelib {

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

namespace {

// One line of the standard error sinks: "[level] text", the text as far as its first NUL.
void AppendStderrLine(std::string& out, LogLevel level, std::string_view text) {
  text = text.substr(0, text.find('\0'));
  out.append("[").append(LogLevelName(level)).append("] ").append(text).append("\n");
}

}  // namespace

// The default sink's lines that are not written yet, each as StderrSink writes it. The sink holds the
// object, so that a copy of the sink stays sound after its log has gone.
class ILogSystem::HeldStderr {
 public:
  void Add(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    AppendStderrLine(held_, level, text);
    if (immediate_ || level != LogLevel::Info || held_.size() >= kHeldBytes) WriteHeld();
  }
  void Flush() {
    std::lock_guard lock(mutex_);
    WriteHeld();
  }
  void Immediate(bool on) {
    std::lock_guard lock(mutex_);
    immediate_ = on;
    WriteHeld();
  }

 private:
  void WriteHeld() {
    if (held_.empty()) return;
    std::fwrite(held_.data(), 1, held_.size(), stderr);
    std::fflush(stderr);
    held_.clear();
    if (held_.capacity() > 4 * kHeldBytes) held_.shrink_to_fit();  // after one very long line
  }

  std::mutex mutex_;
  std::string held_;
  bool immediate_ = false;
};

ILogSystem::ILogSystem() : stderr_(std::make_shared<HeldStderr>()) {
  sink_ = [held = stderr_](LogLevel level, std::string_view text) { held->Add(level, text); };
}

ILogSystem::~ILogSystem() {
  stderr_->Flush();
}

void ILogSystem::ImmediateMode(bool on) {
  immediate_.store(on);
  stderr_->Immediate(on);
}

void ILogSystem::Flush() {
  stderr_->Flush();
}

LogSink ILogSystem::StderrSink() {
  return [](LogLevel level, std::string_view text) {
    std::string line;
    AppendStderrLine(line, level, text);
    std::fwrite(line.data(), 1, line.size(), stderr);
  };
}

namespace {

// The key of a message among this frame's: its level and its text.
std::string KeyOf(LogLevel level, std::string_view text) {
  std::string key(1, static_cast<char>('0' + static_cast<int>(level)));
  key += text;
  return key;
}

}  // namespace

bool ILogSystem::Admit(LogLevel level, std::string_view text) {
  if (bytes_ + text.size() > kBytesPerFrame) {
    ++linesPastBytes_;
    return false;
  }
  std::string key = KeyOf(level, text);
  auto written = repeats_.find(key);
  if (written == repeats_.end()) {
    if (repeats_.size() < kTrackedMessages) repeats_.emplace(std::move(key), 1);
    bytes_ += text.size();
    return true;
  }
  if (written->second < kRepeatsPerFrame) {
    ++written->second;
    bytes_ += text.size();
    return true;
  }
  auto [at, added] = heldAt_.try_emplace(written->first, held_.size());
  if (added) held_.push_back({std::string(text), Held{level, 0}});
  ++held_[at->second].second.count;
  return false;
}

void ILogSystem::Write(LogLevel level, std::string_view text) {
  LogSink sink;
  {
    std::lock_guard lock(mutex_);
    if (!Admit(level, text)) return;
    sink = sink_;
  }
  if (sink) sink(level, text);
}

std::vector<std::pair<LogLevel, std::string>> ILogSystem::TakeSummaries() {
  std::vector<std::pair<LogLevel, std::string>> lines;
  for (auto& [text, held] : held_)
    lines.emplace_back(held.level, text + " ... repeated " + std::to_string(held.count) + " times");
  if (linesPastBytes_ > 0)
    lines.emplace_back(LogLevel::Warning, "the log of one frame passed " + std::to_string(kBytesPerFrame) +
                                              " bytes ... " + std::to_string(linesPastBytes_) +
                                              " more lines were not written");
  held_.clear();
  heldAt_.clear();
  repeats_.clear();
  bytes_ = 0;
  linesPastBytes_ = 0;
  return lines;
}

void ILogSystem::NextFrame() {
  LogSink sink;
  std::vector<std::pair<LogLevel, std::string>> summaries;
  {
    std::lock_guard lock(mutex_);
    if (!held_.empty() || linesPastBytes_ != 0 || !repeats_.empty()) {
      summaries = TakeSummaries();
      sink = sink_;
    }
  }
  if (sink)
    for (const auto& [level, text] : summaries) sink(level, text);
  stderr_->Flush();  // the frame's lines, with its summaries
}

LogSink ILogSystem::SetSink(LogSink sink) {
  stderr_->Flush();  // what was logged before the change is written before what comes after it
  std::lock_guard lock(mutex_);
  LogSink previous = std::move(sink_);
  sink_ = std::move(sink);
  return previous;
}

void WriteLog(LogLevel level, std::string_view text) {
  if (runtime::Runtime* rt = runtime::CurrentOrNull())
    rt->Get<ILogSystem>().Write(level, text);
  else
    ILogSystem::StderrSink()(level, text);
}

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<Line> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()), log_(runtime::Current().Get<ILogSystem>()) {
  log_.NextFrame();  // a capture sees a window of the log's bounds of its own
  auto state = state_;
  previous_ = log_.SetSink([state](LogLevel level, std::string_view text) {
    std::lock_guard lock(state->mutex);
    state->lines.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  log_.SetSink(std::move(previous_));
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

bool LogCapture::Contains(std::string_view text) const {
  return Count(text) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(state_->mutex);
  for (const auto& line : state_->lines)
    if (line.level == level && line.text.find(text) != std::string::npos) return true;
  return false;
}

size_t LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(state_->mutex);
  size_t n = 0;
  for (const auto& line : state_->lines)
    if (line.text.find(text) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace glimmora::corelib
