#pragma once
// One headless GLES device per test process (context creation and shader JIT are slow), made
// current again on every fetch so that a test that switched contexts leaves no trace.
#include <string>

#include "platform/gpu/gles_device.h"

namespace glimmora::testing {

gpu::GlesDevice& SharedDevice();

// A fresh folder below the system's temporary folder, removed at process exit.
std::string TempFolder(const std::string& stem);

}  // namespace glimmora::testing
