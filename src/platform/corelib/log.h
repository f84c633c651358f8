#pragma once
// The core library's log service (ILogSystem), one per runtime. Every message of a runtime passes
// through its one sink; the default writes to stderr, tests install a capturing sink. Code writes
// through LogInfo, LogWarning and LogError, which go to the current runtime's log (straight to stderr
// on a thread where no runtime is current, such as a worker thread).
//
// The default sink gathers a frame's information lines and writes them to stderr together, in their
// order: when the frame ends (NextFrame), before a warning or an error (which is written at once,
// after them), when kHeldBytes have gathered, when the sink is replaced and when the log goes. In
// immediate mode every line is written as it is logged.
//
// A log cannot be flooded: within one frame (the frame loop calls NextFrame as each host frame
// begins) a message of the same level and text is written at most kRepeatsPerFrame times; later
// repeats are counted and summarised once, when the frame ends, as the message followed by
// " ... repeated N times". A frame writes at most kBytesPerFrame bytes of text; what comes after is
// counted and summarised the same way. So a script loop or a host loop that provokes one error a
// million times writes a few lines, whatever its instruction budget.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace glimmora::corelib {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

using LogSink = std::function<void(LogLevel, std::string_view)>;

class ILogSystem {
 public:
  // The bounds of one frame's log (see above).
  static constexpr int kRepeatsPerFrame = 64;
  static constexpr std::size_t kBytesPerFrame = std::size_t{4} << 20;
  // Messages whose repeats are counted in one frame; messages past them are bounded by the bytes alone.
  static constexpr std::size_t kTrackedMessages = 4096;
  // The most text the default sink gathers before it writes it.
  static constexpr std::size_t kHeldBytes = std::size_t{16} << 10;

  ILogSystem();
  ~ILogSystem();
  ILogSystem(const ILogSystem&) = delete;
  ILogSystem& operator=(const ILogSystem&) = delete;

  void Log(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  void Write(LogLevel level, std::string_view text);

  // Replaces the sink (the lines the default sink holds are written first); answers the previous one
  // so that a scope can restore it.
  LogSink SetSink(LogSink sink);
  // Writes each line to stderr as it comes.
  static LogSink StderrSink();
  // Writes the lines the default sink holds.
  void Flush();

  // A new frame of the log: the repeats and the lines held back in the one that ends are summarised.
  void NextFrame();

  // Immediate mode: every line is written to the sink as it is logged, and the default sink writes it
  // to stderr at once (the render test page asks for it); it is off until set.
  void ImmediateMode(bool on);
  bool IsImmediateMode() const { return immediate_.load(); }

 private:
  struct Held {
    LogLevel level;
    std::uint64_t count = 0;
  };
  // Whether a line may be written in this frame; counts it otherwise. Under the mutex.
  bool Admit(LogLevel level, std::string_view text);
  // The summaries of the frame that ends, and the frame's counts cleared. Under the mutex.
  std::vector<std::pair<LogLevel, std::string>> TakeSummaries();

  class HeldStderr;

  std::mutex mutex_;
  std::shared_ptr<HeldStderr> stderr_;  // the default sink's lines
  LogSink sink_;
  std::unordered_map<std::string, int> repeats_;    // written lines of this frame by level and text
  std::vector<std::pair<std::string, Held>> held_;  // messages past their repeats, in first order
  std::unordered_map<std::string, std::size_t> heldAt_;
  std::size_t bytes_ = 0;
  std::uint64_t linesPastBytes_ = 0;
  std::atomic<bool> immediate_{false};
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
