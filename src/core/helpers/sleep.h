#pragma once
#include "core/value_names.h"
// Sleep of the global utilities: blocks the calling thread for about `seconds` seconds; returns at
// once for zero, negative or not-a-number durations, and refuses an endless one with a logged error.
namespace glimmora::core {

void Sleep(double seconds);

}  // namespace glimmora::core
