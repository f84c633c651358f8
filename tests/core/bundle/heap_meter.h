#pragma once
// HeapMeter: the most that the heap held, above what it held when the meter was made, while the
// meter lives. This test executable counts every `operator new` and `operator delete` for it
// (heap_meter.cpp); one meter at a time, and only allocations through the C++ allocator count.
#include <cstdint>

namespace glimmora::testing {

class HeapMeter {
 public:
  HeapMeter();
  HeapMeter(const HeapMeter&) = delete;
  HeapMeter& operator=(const HeapMeter&) = delete;
  // The peak of the live bytes so far, less the live bytes at the start.
  std::int64_t PeakGrowth() const;

 private:
  std::int64_t start_;
};

}  // namespace glimmora::testing
