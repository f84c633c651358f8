// The GPU device takes the services of the runtime it is installed into: while an engine's render
// device holds it, its faults reach that runtime's log and its files are read through that runtime's
// file service, whichever runtime is current at the call; once the render device goes, a device used
// bare takes the current runtime's again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/corelib/file_system.h"
#include "platform/corelib/image_limits.h"
#include "platform/corelib/log.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "testing/gpu_device.h"
#include "testing/runtime_per_test.h"

namespace glimmora::gpu_engine {
namespace {

struct Lines {
  std::vector<std::string> errors;
  bool Has(const std::string& text) const {
    for (const std::string& line : errors)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

// Collects a runtime's error lines while it lives.
class ErrorsOf {
 public:
  explicit ErrorsOf(runtime::Runtime& runtime) : log_(runtime.Get<corelib::ILogSystem>()) {
    previous_ = log_.SetSink([this](corelib::LogLevel level, std::string_view text) {
      if (level == corelib::LogLevel::Error) lines.errors.emplace_back(text);
    });
  }
  ~ErrorsOf() { log_.SetSink(previous_); }
  Lines lines;

 private:
  corelib::ILogSystem& log_;
  corelib::LogSink previous_;
};

TEST(DeviceServices, AnInstalledDeviceLogsToItsRuntimeWhicheverIsCurrent) {
  gpu::GlesDevice* device = testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the device's file reads");
  runtime::Runtime& owner = runtime::Current();
  ErrorsOf ownerErrors(owner);
  std::shared_ptr<GpuRenderDevice> gpu =
      GpuRenderDevice::Install(owner.Get<tamrixcore::Engine>(), *device,
                               {&owner.Get<corelib::ILogSystem>(), &owner.Get<corelib::IFileSystem>(),
                                &owner.Get<corelib::ImageLimits>()});
  {
    testing::TestRuntime other;  // current from here on
    ErrorsOf otherErrors(*other);
    EXPECT_FALSE(device->CreateTextureFromFile("missing-picture.png", {}));
    EXPECT_FALSE(device->CreateMaterialFromFile("missing.material"));
    EXPECT_TRUE(ownerErrors.lines.Has("texture missing-picture.png cannot be read"));
    EXPECT_TRUE(ownerErrors.lines.Has("material missing.material cannot be read"));
    EXPECT_TRUE(otherErrors.lines.errors.empty());
  }
  GpuRenderDevice::Uninstall(owner.Get<tamrixcore::Engine>());
  gpu.reset();
  {
    testing::TestRuntime other;
    ErrorsOf otherErrors(*other);
    const std::size_t ownerBefore = ownerErrors.lines.errors.size();
    EXPECT_FALSE(device->CreateTextureFromFile("missing-picture.png", {}));
    EXPECT_TRUE(otherErrors.lines.Has("texture missing-picture.png cannot be read"))
        << "bare: the current one";
    EXPECT_EQ(ownerErrors.lines.errors.size(), ownerBefore);
  }
}

}  // namespace
}  // namespace glimmora::gpu_engine
