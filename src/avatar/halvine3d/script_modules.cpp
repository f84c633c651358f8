#include "avatar/halvine3d/script_modules.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "avatar/halvine3d/defined.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/model/script_modules.h"
#include "avatar/halvine3d/utility.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

using Operation = std::function<value::Values(halvine3D& facade, const value::Values& args)>;

// An operation of the module table: a first argument that is the table itself (a colon call) is
// dropped, so `halvine3D:Update(dt)` and `halvine3D.Update(dt)` read the same arguments.
void AddOperation(const value::TablePtr& module, std::shared_ptr<halvine3D> facade, const char* name,
                  Operation operation) {
  std::weak_ptr<value::Table> weak = module;
  module->rawset(name,
                 value::Value(value::MakeFunction(name, [weak, facade, operation](const value::Values& args) {
                   const value::TablePtr self = weak.lock();
                   const bool colon = !args.empty() && self && args.front().asTable() == self;
                   const value::Values rest(args.begin() + (colon ? 1 : 0), args.end());
                   return operation(*facade, rest);
                 })));
}

std::string TextOr(const value::Value& v) {
  const std::string* text = v.asString();
  return text ? *text : std::string();
}

value::Value FacadeModule(runtime::Runtime& runtime) {
  auto facade = std::make_shared<halvine3D>(runtime);
  value::TablePtr module = value::Table::Make();
  using value::Arg;
  using Args = const value::Values&;
  AddOperation(module, facade, "Initialize", [](halvine3D& f, Args a) {
    f.Initialize(Arg(a, 0));
    return value::Values{};
  });
  AddOperation(module, facade, "LoadResource", [](halvine3D& f, Args a) {
    return value::Values{value::Bool(f.LoadResource(TextOr(Arg(a, 0))))};
  });
  AddOperation(module, facade, "LoadBackground", [](halvine3D& f, Args a) {
    return value::Values{value::Bool(f.LoadBackground(TextOr(Arg(a, 0))))};
  });
  AddOperation(module, facade, "LoadSkeleton", [](halvine3D& f, Args a) {
    const std::string* folder = Arg(a, 1).asString();
    f.LoadSkeleton(Arg(a, 0).truthy(), folder ? std::optional<std::string>(*folder) : std::nullopt);
    return value::Values{};
  });
  AddOperation(module, facade, "LoadPhysics", [](halvine3D& f, Args a) {
    return value::Values{value::Bool(f.LoadPhysics(TextOr(Arg(a, 0))))};
  });
  AddOperation(module, facade, "UpdatePose", [](halvine3D& f, Args a) {
    f.UpdatePose(Arg(a, 0), Arg(a, 1), Arg(a, 2), Arg(a, 3));
    return value::Values{};
  });
  AddOperation(module, facade, "UpdateIK", [](halvine3D& f, Args a) {
    f.UpdateIK(Arg(a, 0), Arg(a, 1), Arg(a, 2));
    return value::Values{};
  });
  AddOperation(module, facade, "UpdateCL", [](halvine3D& f, Args) {
    f.UpdateCL();
    return value::Values{};
  });
  AddOperation(module, facade, "Update", [](halvine3D& f, Args a) {
    f.Update(Arg(a, 0));
    return value::Values{};
  });
  AddOperation(module, facade, "UpdateExpression", [](halvine3D& f, Args a) {
    f.UpdateExpression(Arg(a, 0), Arg(a, 1), Arg(a, 2));
    return value::Values{};
  });
  AddOperation(module, facade, "ReleaseResource", [](halvine3D& f, Args) {
    f.ReleaseResource();
    return value::Values{};
  });
  AddOperation(module, facade, "GetNodeMgr",
               [](halvine3D& f, Args) { return value::Values{f.GetNodeMgr()}; });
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
