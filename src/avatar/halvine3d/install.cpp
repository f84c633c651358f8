/*
 * Wires the avatar assembly into a runtime. It provides the observer, the receivers' holder and
 * the facade, then builds each receiver from the runtime's services, registers them all and
 * finally adds the script modules. The services used here, such as the file system and the engine,
 * must already be obtainable from the runtime.
 */
#include "avatar/halvine3d/install.h"

#include "avatar/emoji/install.h"
#include "avatar/halvine3d/background_loader.h"
#include "avatar/halvine3d/bullet_loader.h"
#include "avatar/halvine3d/event_observer.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/material_manager.h"
#include "avatar/halvine3d/mesh_loader.h"
#include "avatar/halvine3d/node_manager.h"
#include "avatar/halvine3d/receivers.h"
#include "avatar/halvine3d/script_modules.h"
#include "avatar/halvine3d/skeleton_loader.h"
#include "core/install.h"
#include "core/json/orvel_json.h"
#include "feature/install.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/shader_entity.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "script/install.h"
#include "value/class_table.h"

namespace glimmora::avatar::halvine3d {

constexpr runtime::Library kLibrary{
    "avatar_halvine3d",
    {&core::kLibrary, &script::kLibrary, &feature::kLibrary, &avatar::emoji::kLibrary, &render::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  // The facade's constructor asks the runtime for the other two, so they are provided ahead of it.
  runtime.Provide<EventObserver>();
  runtime.Provide<Receivers>();
  runtime.Provide<halvine3D>();
  // The receivers, each registering once, in the order skeleton loader, mesh loader, soft-body
  // loader, node manager, material manager, background loader (the order has no effect).
  Receivers& receivers = runtime.Get<Receivers>();
  corelib::IFileSystem& files = runtime.Get<corelib::IFileSystem>();
  tamrixcore::IMaterialSystem& materials = runtime.Get<tamrixcore::Engine>().GetMaterialSystem();
  receivers.Add(std::make_unique<SkeletonLoader>(runtime.Get<EventObserver>()));
  receivers.Add(std::make_unique<MeshLoader>(files, runtime.Get<EventObserver>()));
  receivers.Add(
      std::make_unique<Bulletloader>(files, runtime.Get<core::OrvelJson>(), runtime.Get<EventObserver>()));
  // Shared, unlike the other receivers: the same object is both a receiver and the value that
  // GetNodeMgr answers and LoadPhysics sends with its event.
  auto nodeManager = std::make_shared<NodeManager>();
  receivers.Add(nodeManager);
  receivers.SetNodeManager(value::Value(nodeManager));
  DescribeNodeManagerClass(runtime.Get<value::ClassTable>());
  receivers.Add(std::make_unique<MaterialManager>(
      files, CreatorContext{materials, runtime.Get<tamrixcore::ShaderEntity>()}));
  receivers.Add(std::make_unique<BackgroundLoader>(files, materials));
  // Comes after the last Add so that it covers every receiver above. Loads can therefore be heard
  // even before the facade's Initialize is called.
  receivers.RegisterAll();
  DescribeBulletnode(runtime.Get<value::ClassTable>());
  RegisterScriptModules(runtime);
}

}  // namespace glimmora::avatar::halvine3d
