#include "composition/composition.h"

#include "composition/install.h"
#include "core/install.h"
#include "detection_sources/camera_devices.h"
#include "detection_sources/desktop_sources.h"
#include "detection_sources/install.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/image_limits.h"
#include "platform/corelib/log.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/gpu_engine/install.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/host/dovrapp.h"
#include "platform/host/install.h"
#include "platform/tamrixcore/camera_system.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::composition {
namespace {

// The desktop sources the selector may choose from, filed before the selector is made (it chooses
// when it is made, as its library installs).
void ChooseDesktopSources(runtime::Runtime& runtime, DesktopDetection desktop) {
  if (desktop == DesktopDetection::None) return;
  auto& sources = runtime.Provide(std::make_shared<detection_sources::DesktopSources>());
  detection_sources::InstallDesktopSources(runtime);
  if (desktop == DesktopDetection::Recorded) sources.camera = nullptr;
  if (desktop == DesktopDetection::Webcam) sources.file = nullptr;
}

// The engine's camera system over the chosen device, before the libraries that take it install.
void ProvideCameraSystem(runtime::Runtime& runtime, const DeviceCamera& camera) {
  if (camera.source == DeviceCamera::Source::None) return;
  runtime.Provide(std::make_shared<tamrixcore::CameraSystem>(
      camera.source == DeviceCamera::Source::Webcam
          ? detection_sources::WebcamCameraDevice(runtime)
          : detection_sources::RecordedCameraDevice(camera.images, camera.points)));
}

}  // namespace

std::shared_ptr<gpu_engine::GpuRenderDevice> Install(runtime::Runtime& runtime,
                                                     const Composition& composition) {
  runtime::RuntimeScope scope(runtime);
  // The services are made as their libraries install, and read the host's choices then: the flags
  // and the desktop sources are filed before any library installs. The device applies once the
  // engine's GPU bridge stands, the bridge once its module does. Then the leaves, and with them
  // every other library.
  composition.settings.Apply();
  ChooseDesktopSources(runtime, composition.desktop);
  runtime.Install(core::kLibrary);
  runtime.Install(gpu_engine::kLibrary);
  std::shared_ptr<gpu_engine::GpuRenderDevice> device;
  if (composition.device)
    device = gpu_engine::GpuRenderDevice::Install(
        runtime.Get<tamrixcore::Engine>(), *composition.device,
        {&runtime.Get<corelib::ILogSystem>(), &runtime.Get<corelib::IFileSystem>(),
         &runtime.Get<corelib::ImageLimits>()},
        &runtime.Get<gpu_engine::PostEffectCatalogue>());
  runtime.Install(host::kLibrary);
  if (composition.bridge) runtime.Get<host::BridgeModule>().Register(composition.bridge);
  runtime.Install(detection_sources::kLibrary);
  ProvideCameraSystem(runtime, composition.deviceCamera);
  runtime.Install(kLibrary);
  return device;
}

void Uninstall(runtime::Runtime& runtime) {
  runtime::RuntimeScope scope(runtime);
  if (!runtime.IsInstalled("tamrixcore")) return;
  tamrixcore::Engine& engine = runtime.Get<tamrixcore::Engine>();
  engine.Reset();
  gpu_engine::GpuRenderDevice::Uninstall(engine);
}

}  // namespace glimmora::composition
