#include "avatar/halvine3d/script_modules.h"

#include <memory>
#include <optional>
#include <string>

#include "avatar/halvine3d/defined.h"
#include "avatar/halvine3d/environment_scripts.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/model/script_modules.h"
#include "avatar/halvine3d/utility.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/class_table.h"
#include "value/table.h"
#include "value/table_operation.h"

namespace glimmora::avatar::halvine3d {
namespace {

value::Value FacadeModule(runtime::Runtime& runtime) {
  auto facade = std::make_shared<halvine3D>(runtime);
  const value::ClassTable& classes = runtime.Get<value::ClassTable>();
  value::TablePtr module = value::Table::Make();
  using Value = const value::Value&;
  value::TableOperations add(classes, module, "halvine3D");
  add("Initialize", [facade](Value maincamera) { facade->Initialize(maincamera); });
  add("LoadResource", [facade](const std::string& path) { return facade->LoadResource(path); });
  add("LoadBackground", [facade](const std::string& path) { return facade->LoadBackground(path); });
  add("LoadSkeleton", [facade](value::Truthy needIK, std::optional<std::string> folder) {
    facade->LoadSkeleton(needIK.on, std::move(folder));
  });
  add("LoadPhysics", [facade](const std::string& path) { return facade->LoadPhysics(path); });
  add("UpdatePose", [facade](Value def, Value pos3d, Value pos3doffset, Value pos3rot) {
    facade->UpdatePose(def, pos3d, pos3doffset, pos3rot);
  });
  add("UpdateIK",
      [facade](Value pos3doffset, Value rot, Value scores) { facade->UpdateIK(pos3doffset, rot, scores); });
  add("UpdateCL", [facade]() { facade->UpdateCL(); });
  add("Update", [facade](Value def) { facade->Update(def); });
  add("UpdateExpression", [facade](Value def, Value position, Value blendshape_data) {
    facade->UpdateExpression(def, position, blendshape_data);
  });
  add("ReleaseResource", [facade]() { facade->ReleaseResource(); });
  add("GetNodeMgr", [facade]() { return facade->GetNodeMgr(); });
  return value::Value(module);
}

}  // namespace

void RegisterScriptModules(runtime::Runtime& runtime) {
  auto& host = runtime.Get<script::ScriptHost>();
  host.RegisterModule("halvine3d.defined", DefinedTable());
  host.RegisterModule("halvine3d.utility", UtilityTable());
  host.RegisterModule("halvine3d.halvine3d", FacadeModule(runtime));
  RegisterModelScriptModules(host, runtime.Get<value::ClassTable>());
  RegisterEnvironmentScripts(runtime);
}

}  // namespace glimmora::avatar::halvine3d
