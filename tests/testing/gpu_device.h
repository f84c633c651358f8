#pragma once
// One headless GLES device per test process (context creation and shader JIT are slow), made
// current again on every fetch so that a test that switched contexts leaves no trace.
#include <string>

#include "platform/gpu/gles_device.h"

namespace glimmora::testing {

gpu::GlesDevice& SharedDevice();
// The same device, or null where no headless device can be made on this machine (no EGL device):
// for tests of other libraries that skip their pixel checks there, with a message.
gpu::GlesDevice* SharedDeviceIfAny();

// Whether this run must have its headless device (GLIMMORA_REQUIRE_GPU=1, as CI sets): then a test
// that cannot get one fails instead of skipping its pixel checks.
bool GpuRequired();

// A fresh folder below the system's temporary folder, removed at process exit.
std::string TempFolder(const std::string& stem);

}  // namespace glimmora::testing

// In a test or a SetUp: stops when `device` is null, skipping with the message on a machine without
// EGL, failing where GLIMMORA_REQUIRE_GPU=1 asks for the device.
#define GLIMMORA_SKIP_WITHOUT_GPU(device, what)                                                    \
  do {                                                                                             \
    if (!(device)) {                                                                               \
      if (::glimmora::testing::GpuRequired())                                                      \
        FAIL() << "no headless device, and GLIMMORA_REQUIRE_GPU=1 requires one: " << (what);       \
      else                                                                                         \
        GTEST_SKIP() << "no EGL device can be made on this machine: " << (what) << " not checked"; \
    }                                                                                              \
  } while (false)
