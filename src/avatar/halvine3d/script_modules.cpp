#include "avatar/halvine3d/script_modules.h"

#include <memory>
#include <optional>
#include <string>

#include "avatar/halvine3d/defined.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/model/script_modules.h"
#include "avatar/halvine3d/utility.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

// An operation of the module table, its arguments converted by the body's signature (refusals logged
// as "halvine3D.Name: argument N ..."): a first argument that is the table itself (a colon call) is
// dropped, so `halvine3D:Update(dt)` and `halvine3D.Update(dt)` read the same arguments.
template <class F>
void AddOperation(const value::ClassTable& classes, const value::TablePtr& module, const char* name, F body) {
  std::weak_ptr<value::Table> weak = module;
  value::DirectBody typed =
      value::BindFunctionBody(classes, std::string("halvine3D.") + name, std::move(body));
  module->rawset(name, value::Value(value::MakeDirectFunction(
                           name, [weak, typed = std::move(typed)](value::Args args, value::Results& results) {
                             const value::TablePtr self = weak.lock();
                             const bool colon = !args.empty() && self && args.front().asTable() == self;
                             typed(colon ? args.subspan(1) : args, results);
                           })));
}

value::Value FacadeModule(runtime::Runtime& runtime) {
  auto facade = std::make_shared<halvine3D>(runtime);
  const value::ClassTable& classes = runtime.Get<value::ClassTable>();
  value::TablePtr module = value::Table::Make();
  using Value = const value::Value&;
  auto add = [&](const char* name, auto body) { AddOperation(classes, module, name, std::move(body)); };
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
  RegisterModelScriptModules(host);
}

}  // namespace glimmora::avatar::halvine3d
