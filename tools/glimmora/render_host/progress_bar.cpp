#include "render_host/progress_bar.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace glimmora::host {

ProgressBar::ProgressBar(std::size_t total, std::string out, bool wanted)
    : total_(total), out_(std::move(out)), terminal_(wanted && isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar() {
  if (drawn_) std::fputc('\n', stderr);
}

void ProgressBar::Show(std::size_t done) {
  if (!terminal_ || total_ == 0) return;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const double fps = seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0;
  // The line is cleared to its end: a shorter one does not leave the tail of the last.
  std::fprintf(stderr, "\rframe %zu of %zu, %.1f fps, into %s\x1b[K", done, total_, fps, out_.c_str());
  std::fflush(stderr);
  drawn_ = true;
}

}  // namespace glimmora::host
