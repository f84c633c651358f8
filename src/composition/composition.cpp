#include "composition/composition.h"

#include "avatar/emoji/install.h"
#include "beauty/install.h"
#include "behaviors/install.h"
#include "behaviortree/install.h"
#include "blueprint/install.h"
#include "blueprint_events/install.h"
#include "bundle_loading/install.h"
#include "camera/install.h"
#include "core/install.h"
#include "detection/install.h"
#include "detection_sources/desktop_sources.h"
#include "detection_sources/install.h"
#include "engine/layer/tamrixengine.h"
#include "facelift/install.h"
#include "feature/install.h"
#include "filter/install.h"
#include "minigame/install.h"
#include "platform/avatarhub/install.h"
#include "platform/corelib/install.h"
#include "platform/editor/install.h"
#include "platform/face/install.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/gpu_engine/install.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/host/dovrapp.h"
#include "platform/host/install.h"
#include "platform/mlservice/install.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/install.h"
#include "platform/videocapture/install.h"
#include "platform/vision/install.h"
#include "posteffect/install.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "scenefx/install.h"
#include "script/install.h"
#include "sticker/install.h"
#include "templates/install.h"
#include "value/install.h"

namespace glimmora::composition {
namespace {

void ChooseDesktopSources(runtime::Runtime& runtime, DesktopDetection desktop) {
  if (desktop == DesktopDetection::None) return;
  detection_sources::InstallDesktopSources(runtime);
  auto& sources = runtime.Get<detection_sources::DesktopSources>();
  if (desktop == DesktopDetection::Recorded) sources.camera = nullptr;
  if (desktop == DesktopDetection::Webcam) sources.file = nullptr;
}

}  // namespace

std::shared_ptr<gpu_engine::GpuRenderDevice> Install(runtime::Runtime& runtime,
                                                     const Composition& composition) {
  runtime::RuntimeScope scope(runtime);
  value::Install(runtime);
  corelib::Install(runtime);
  core::Install(runtime);
  composition.settings.Apply();  // the engine layer and the features read the host's flags as they install
  tamrixcore::Install(runtime);
  gpu_engine::Install(runtime);
  std::shared_ptr<gpu_engine::GpuRenderDevice> device;
  if (composition.device)
    device = gpu_engine::GpuRenderDevice::Install(runtime.Get<tamrixcore::Engine>(), *composition.device,
                                                  &runtime.Get<gpu_engine::PostEffectCatalogue>());
  mlservice::Install(runtime);
  vision::Install(runtime);
  face::Install(runtime);
  host::Install(runtime);
  if (composition.bridge) runtime.Get<host::BridgeModule>().Register(composition.bridge);
  videocapture::Install(runtime);
  editor::Install(runtime);
  avatarhub::Install(runtime);
  bundle_loading::Install(runtime);
  blueprint_events::Install(runtime);
  detection::Install(runtime);
  engine::Install(runtime);
  render::Install(runtime);
  blueprint::Install(runtime);
  script::Install(runtime);
  behaviortree::Install(runtime);
  detection_sources::Install(runtime);
  ChooseDesktopSources(runtime, composition.desktop);
  feature::Install(runtime);
  sticker::Install(runtime);
  minigame::Install(runtime);
  scenefx::Install(runtime);
  posteffect::Install(runtime);
  beauty::Install(runtime);
  facelift::Install(runtime);
  filter::Install(runtime);
  behaviors::Install(runtime);
  templates::Install(runtime);
  avatar::emoji::Install(runtime);
  camera::Install(runtime);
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
