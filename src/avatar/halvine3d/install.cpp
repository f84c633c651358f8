#include "avatar/halvine3d/install.h"

#include "avatar/halvine3d/background_loader.h"
#include "avatar/halvine3d/event_observer.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/mesh_loader.h"
#include "avatar/halvine3d/receivers.h"
#include "avatar/halvine3d/script_modules.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::halvine3d {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<EventObserver>();
  runtime.Provide<Receivers>();
  runtime.Provide<halvine3D>();
  // The receivers, each registering once, in the order skeleton loader, mesh loader, soft-body
  // loader, node manager, material manager, background loader (the order has no effect).
  Receivers& receivers = runtime.Get<Receivers>();
  receivers.Add(
      std::make_unique<MeshLoader>(runtime.Get<corelib::IFileSystem>(), runtime.Get<EventObserver>()));
  receivers.Add(std::make_unique<BackgroundLoader>(runtime.Get<corelib::IFileSystem>(),
                                                   runtime.Get<tamrixcore::Engine>().GetMaterialSystem()));
  receivers.RegisterAll();
  RegisterScriptModules(runtime);
}

}  // namespace glimmora::avatar::halvine3d
