/*
 * Guards tests with a time limit and reads the process's memory figures. FinishWithin runs the
 * work on the calling thread while a second thread waits on a shared flag and ends the process if
 * the limit passes first. Peaks over the whole run come from getrusage, while current and
 * resettable figures come from /proc/self.
 */
#include "testing/bounded_run.h"

#include <sys/resource.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define GLIMMORA_MEMORY_UNMEASURED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLIMMORA_MEMORY_UNMEASURED 1
#endif
#endif

namespace glimmora::testing {

void FinishWithin(std::chrono::seconds limit, const std::function<void()>& work) {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread watch([&] {
    std::unique_lock lock(mutex);
    // The predicate is tested before the first wait, so work that ends before this thread starts
    // waiting is still noticed.
    if (!finished.wait_for(lock, limit, [&] { return done; })) {
      std::fprintf(stderr, "a hostile input did not end within %lld s\n",
                   static_cast<long long>(limit.count()));
      std::fflush(stderr);
      // Ends without running destructors or exit handlers, as the work is still running and may be
      // using what they tear down.
      std::_Exit(EXIT_FAILURE);
    }
  });
  auto stopWatching = [&] {
    {
      std::lock_guard lock(mutex);
      done = true;
    }
    finished.notify_one();
    watch.join();
  };
  try {
    work();
  } catch (...) {
    // The watcher must be joined before the exception leaves, since destroying a joinable
    // std::thread terminates the program.
    stopWatching();
    throw;
  }
  stopWatching();
}

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(GLIMMORA_MEMORY_UNMEASURED)
constexpr bool kMemoryMeasured = false;
#else
constexpr bool kMemoryMeasured = true;
#endif

std::size_t PeakOf(int who) {
  rusage usage{};
  if (!kMemoryMeasured || getrusage(who, &usage) != 0) return 0;
  // Linux gives ru_maxrss in kilobytes, so 2048 becomes 2097152 bytes.
  return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

}  // namespace

std::size_t PeakResidentBytes() {
  return PeakOf(RUSAGE_SELF);
}

std::size_t PeakChildResidentBytes() {
  return PeakOf(RUSAGE_CHILDREN);
}

namespace {

// A "Name:   123 kB" line of /proc/self/status, in bytes.
std::size_t StatusBytes(const char* name) {
  if (!kMemoryMeasured) return 0;
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  std::size_t bytes = 0;
  const std::size_t length = std::strlen(name);
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
      // strtoull skips the padding and stops at " kB".
      bytes = static_cast<std::size_t>(std::strtoull(line + length + 1, nullptr, 10)) * 1024;
      break;
    }
  std::fclose(status);
  return bytes;
}

}  // namespace

void ResetPeakResident() {
  if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", refs);  // the kernel's high-water mark of the resident size starts again from now
    std::fclose(refs);
  }
}

std::size_t PeakResidentSinceReset() {
  return StatusBytes("VmHWM");
}

std::size_t ResidentBytes() {
  return StatusBytes("VmRSS");
}

}  // namespace glimmora::testing
