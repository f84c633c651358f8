#pragma once
// The render's progress line on stderr: "frame n of N, F fps, into OUT", rewritten in place as the
// frames come, and ended with a new line. Drawn only when stderr is a terminal and it is wanted (a
// pipe or a log file gets nothing, nor does --quiet).
#include <chrono>
#include <cstddef>
#include <string>

namespace glimmora::host {

class ProgressBar {
 public:
  ProgressBar(std::size_t total, std::string out, bool wanted);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Show(std::size_t done);

 private:
  std::size_t total_;
  std::string out_;
  bool terminal_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace glimmora::host
