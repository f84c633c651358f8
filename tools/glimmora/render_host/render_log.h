#pragma once
// The runtime's log during a render: every line goes to a file beside the frames (the terminal keeps
// the progress bar and the one-line reasons), and the last error is kept for the reason of a failure.
#include <fstream>
#include <mutex>
#include <string>

#include "platform/corelib/log.h"

namespace glimmora::host {

class RenderLog {
 public:
  // Takes the current runtime's log until destroyed.
  explicit RenderLog(const std::string& file);
  ~RenderLog();
  RenderLog(const RenderLog&) = delete;
  RenderLog& operator=(const RenderLog&) = delete;

  // The last error written, or "" when none was.
  std::string LastError() const;
  void ForgetErrors();

 private:
  struct State {
    mutable std::mutex mutex;
    std::ofstream out;
    std::string lastError;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
  corelib::ILogSystem& log_;
  corelib::LogSink previous_;
};

}  // namespace glimmora::host
