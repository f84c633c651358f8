#include "core/helpers/sleep.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "core/logging.h"

namespace glimmora::core {

void Sleep(double seconds) {
  if (!(seconds > 0)) return;
  if (std::isinf(seconds)) {
    ERROR("Sleep: an endless sleep is refused");
    return;
  }
  // Slept a day at a time, so that a long duration never overflows the clock's count.
  constexpr double kDay = 86400.0;
  while (seconds > 0) {
    const double step = std::min(seconds, kDay);
    std::this_thread::sleep_for(std::chrono::duration<double>(step));
    seconds -= step;
  }
}

}  // namespace glimmora::core
