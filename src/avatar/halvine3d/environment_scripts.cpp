/*
 * Builds two script modules and registers them with the script host. In the first, `new` makes a
 * fresh configuration per call and answers a table whose operations forward to it; in the second,
 * the operations all forward to a single object made at registration. The native objects are held
 * here only by the closures in those tables, so the closures decide how long they live.
 */
#include "avatar/halvine3d/environment_scripts.h"

#include <memory>
#include <optional>
#include <string>

#include "avatar/halvine3d/environment_config.h"
#include "avatar/halvine3d/mlaa_main.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/class_table.h"
#include "value/table.h"
#include "value/table_operation.h"

namespace glimmora::avatar::halvine3d {
namespace {

using CameraPtr = std::shared_ptr<tamrixcore::CameraComponent>;

tamrixcore::NodePtr NodeOf(const CameraPtr& camera) {
  // A camera the script left out and a null one both arrive here as null, and both give a null
  // node.
  return camera ? camera->GetHostNode() : nullptr;
}

// Each closure copies the shared pointer, so the configuration stays alive while any one operation
// is still reachable, even after the script drops the table itself.
value::Value EnvironmentObject(const value::ClassTable& classes, std::shared_ptr<EnvironmentConfig> config) {
  value::TablePtr object = value::Table::Make();
  value::TableOperations add(classes, object, "EnvironmentConfig");
  add("AmbientLight", [config](const maths::vector3& colour) { config->AmbientLight(colour); });
  add("DirectionLight", [config](const maths::vector3& direction, const maths::vector3& colour) {
    config->DirectionLight(direction, colour);
  });
  add("RotateDirectionLight",
      [config](const maths::Quaternion& rotation) { config->RotateDirectionLight(rotation); });
  add("SetShadowQuality", [config](tamrixcore::ShadowQuality quality) { config->SetShadowQuality(quality); });
  add("EnableShadow", [config]() { config->EnableShadow(); });
  add("DisableShadow", [config]() { config->DisableShadow(); });
  add("EnableDirectionShadowCaster",
      [config](tamrixcore::ShadowType type) { config->EnableDirectionShadowCaster(type); });
  add("DisableDirectionShadowCaster", [config]() { config->DisableDirectionShadowCaster(); });
  return value::Value(object);
}

value::Value EnvironmentModule(const value::ClassTable& classes) {
  value::TablePtr module = value::Table::Make();
  // The closure keeps this pointer and uses it on each later `new`, so the class table must
  // outlive the module.
  const value::ClassTable* table = &classes;
  value::AddTableOperation(
      classes, module, "EnvironmentConfig", "new",
      [table](std::optional<CameraPtr> camera, std::optional<double> distance) {
        // An absent distance is handed on as absent, not as 0, so the constructor can tell the two
        // apart.
        auto config = std::make_shared<EnvironmentConfig>(
            NodeOf(camera.value_or(nullptr)),
            distance ? std::optional<float>(static_cast<float>(*distance)) : std::nullopt);
        return EnvironmentObject(*table, std::move(config));
      });
  return value::Value(module);
}

value::Value MlaaModule(const value::ClassTable& classes, tamrixcore::IMaterialSystem& materials) {
  // Made once here and not per call: what one script sets through this table, the next script
  // using the module works on too.
  auto mlaa = std::make_shared<MlaaMain>(materials);
  value::TablePtr module = value::Table::Make();
  value::TableOperations add(classes, module, "mlaamain");
  using Value = const value::Value&;
  add("Initialize", [mlaa](std::optional<CameraPtr> camera, Value config) {
    mlaa->Initialize(camera.value_or(nullptr), config);
  });
  add("SetParameterValue", [mlaa](const std::string& slot, const std::string& material, Value value) {
    mlaa->SetParameterValue(slot, material, value);
  });
  // A call without seconds counts as a step of 0.
  add("Update", [mlaa](std::optional<double> seconds) { mlaa->Update(seconds.value_or(0.0)); });
  add("OnRecordStart", [mlaa]() { mlaa->OnRecordStart(); });
  add("Exit", [mlaa]() { mlaa->Exit(); });
  return value::Value(module);
}

}  // namespace

void RegisterEnvironmentScripts(runtime::Runtime& runtime) {
  const value::ClassTable& classes = runtime.Get<value::ClassTable>();
  auto& host = runtime.Get<script::ScriptHost>();
  host.RegisterModule("halvine3d.environmentconfig", EnvironmentModule(classes));
  host.RegisterModule("halvine3d.mlaamain",
                      MlaaModule(classes, runtime.Get<tamrixcore::Engine>().GetMaterialSystem()));
}

}  // namespace glimmora::avatar::halvine3d
