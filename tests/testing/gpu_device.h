#pragma once
// One headless GLES device per test process (context creation and shader JIT are slow), made
// current again on every fetch so that a test that switched contexts leaves no trace.
#include <string>

#include "platform/gpu/gles_device.h"

namespace glimmora::testing {

gpu::GlesDevice& SharedDevice();
// The same device, or null where no headless device can be made on this machine (no EGL device):
// for tests of other subsystems that skip their pixel checks there, with a message.
gpu::GlesDevice* SharedDeviceIfAny();

// A fresh folder below the system's temporary folder, removed at process exit.
std::string TempFolder(const std::string& stem);

}  // namespace glimmora::testing
