#include "pages/cam/install.h"

#include <memory>

#include "core/install.h"
#include "core/json/orvel_json.h"
#include "feature/install.h"
#include "feature/page_entry.h"
#include "pages/cam/camera_device_manager.h"
#include "pages/cam/camera_properties.h"
#include "pages/cam/camera_system.h"
#include "pages/cam/main_camera.h"
#include "pages/shell/install.h"
#include "platform/tamrixcore/camera_system.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "script/install.h"
#include "script/script_host.h"
#include "value/class_table.h"

namespace glimmora::pages::cam {

constexpr runtime::Library kLibrary{"pages_cam",
                                    {&core::kLibrary, &feature::kLibrary, &script::kLibrary,
                                     &pages::shell::kLibrary, &render::kLibrary, &tamrixcore::kLibrary},
                                    &Install};

void Install(runtime::Runtime& runtime) {
  CameraDeviceManager& devices =
      runtime.Provide(std::make_shared<CameraDeviceManager>(runtime.Get<core::OrvelJson>()));
  script::ScriptHost& scripts = runtime.Get<script::ScriptHost>();
  scripts.RegisterModule(kCameraPropertiesModule, value::Value(MakeCameraPropertiesModule()));
  scripts.RegisterModule(kCameraDeviceManagerModule,
                         value::Value(devices.MakeModule(runtime.Get<value::ClassTable>())));
  CameraSystem& camera = runtime.Provide(
      std::make_shared<CameraSystem>(runtime, runtime.Find<tamrixcore::CameraSystem>(), devices));
  scripts.RegisterModule(kCameraSystemModule,
                         value::Value(camera.MakeModule(runtime.Get<value::ClassTable>())));
  runtime.Get<feature::PageEntries>().Register(
      kMainCamera, [](runtime::Runtime& rt) { return std::make_unique<main_camera>(rt); });
}

}  // namespace glimmora::pages::cam
