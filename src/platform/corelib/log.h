#pragma once
// The core library's log service (ILogSystem), one per runtime. Every message of a runtime passes
// through its one sink; the default writes to stderr, tests install a capturing sink. Code writes
// through LogInfo, LogWarning and LogError, which go to the current runtime's log (straight to stderr
// on a thread where no runtime is current, such as a worker thread).
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace glimmora::corelib {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

using LogSink = std::function<void(LogLevel, std::string_view)>;

class ILogSystem {
 public:
  ILogSystem();

  void Log(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  void Write(LogLevel level, std::string_view text);

  // Replaces the sink; answers the previous one so that a scope can restore it.
  LogSink SetSink(LogSink sink);
  static LogSink StderrSink();

 private:
  std::mutex mutex_;
  LogSink sink_;
};

// The current runtime's log (stderr where none is current).
void WriteLog(LogLevel level, std::string_view text);
inline void LogInfo(std::string_view text) {
  WriteLog(LogLevel::Info, text);
}
inline void LogWarning(std::string_view text) {
  WriteLog(LogLevel::Warning, text);
}
inline void LogError(std::string_view text) {
  WriteLog(LogLevel::Error, text);
}

// Collects every line the current runtime's log writes while it lives (tests, and the host's capture of a
// load).
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  bool Contains(std::string_view text) const;  // some line holds the text
  bool Contains(LogLevel level, std::string_view text) const;
  size_t Count(std::string_view text) const;  // lines that hold the text
  void Clear();

 private:
  struct State;
  std::shared_ptr<State> state_;
  ILogSystem& log_;
  LogSink previous_;
};

}  // namespace glimmora::corelib
