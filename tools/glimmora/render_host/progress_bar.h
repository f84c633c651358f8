#pragma once
// A progress bar on stderr, drawn only when stderr is a terminal (a pipe or a log file gets nothing).
#include <cstddef>

namespace glimmora::host {

class ProgressBar {
 public:
  explicit ProgressBar(std::size_t total);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Show(std::size_t done);

 private:
  std::size_t total_;
  bool terminal_;
  bool drawn_ = false;
};

}  // namespace glimmora::host
