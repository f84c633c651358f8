/*
 * Gives the tests of one process a single headless device and temporary folders that go away at
 * exit. The device is made on the first request and the outcome is kept, so a failed creation
 * isn't tried again.
 */
#include "testing/gpu_device.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace glimmora::testing {

gpu::GlesDevice* SharedDeviceIfAny() {
  static std::unique_ptr<gpu::GlesDevice> device = [] {
#ifdef GLIMMORA_SHADER_CACHE_DIR
    // Must come before the device is created; the final 0 keeps a value already set in the
    // environment.
    setenv("MESA_SHADER_CACHE_DIR", GLIMMORA_SHADER_CACHE_DIR, 0);
#endif
    return gpu::GlesDevice::CreateHeadless();
  }();
  if (device) device->MakeCurrent();
  return device.get();
}

bool GpuRequired() {
  const char* required = std::getenv("GLIMMORA_REQUIRE_GPU");
  return required && std::string_view(required) == "1";
}

gpu::GlesDevice& SharedDevice() {
  gpu::GlesDevice* device = SharedDeviceIfAny();
  if (!device) {
    ADD_FAILURE() << "no headless OpenGL ES device (Mesa's EGL and llvmpipe are needed: scripts/setup)";
    std::abort();
  }
  return *device;
}

std::string TempFolder(const std::string& stem) {
  // Declared before cleanup and so destroyed after it, which lets the destructor still read the
  // list.
  static std::vector<std::filesystem::path> made;
  static struct Cleanup {
    ~Cleanup() {
      std::error_code ignored;
      for (const auto& path : made) std::filesystem::remove_all(path, ignored);
    }
  } cleanup;
  auto base = std::filesystem::temp_directory_path() /
              ("glimmora_" + stem + "_" + std::to_string(::getpid()) + "_" + std::to_string(made.size()));
  std::filesystem::create_directories(base);
  made.push_back(base);
  return base.string();
}

}  // namespace glimmora::testing
