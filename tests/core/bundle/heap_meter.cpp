#include "heap_meter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The allocator's own counters: what `operator new` handed out and has not been given back, and the
// most of it since the last meter was made. They belong to the allocator replaced below, which is
// process-wide by nature.
std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> peakBytes{0};

void* Counted(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  const auto now = liveBytes.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p))) +
                   static_cast<std::int64_t>(malloc_usable_size(p));
  auto peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
  return p;
}

}  // namespace

void* operator new(std::size_t size) {
  return Counted(std::malloc(size == 0 ? 1 : size));
}

void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  liveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)));
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

namespace glimmora::testing {

HeapMeter::HeapMeter() : start_(liveBytes.load()) {
  peakBytes.store(start_);
}

std::int64_t HeapMeter::PeakGrowth() const {
  return peakBytes.load() - start_;
}

}  // namespace glimmora::testing
