// Registered from the editor's blueprint tools' install: the operations are script bindings, so they
// reach their runtime through the one they were made for (held by pointer; the runtime outlives its
// class table and its scripts).
#include "editor/blueprint/blue_wrap.h"

#include <memory>
#include <optional>
#include <utility>

#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::editor::blueprint {
namespace {

using value::Value;
using value::Values;

constexpr const char* kCommands = "window.editor.command.commands.blueprintcomponent.";
constexpr const char* kBlueCommand = "window.editor.command.commands.blueprintcomponent.blue_command";

// Builds the command (the module's class, or the entry `name` of the module's table) from the
// arguments and runs it with the command manager's DoIt, in protected mode: (true, DoIt's answer) or
// (false, the error). Each constructor is looked up once per runtime, on its first use.
constexpr const char* kRunner = R"lua(
local manager
local constructors = {}  -- by module, then by entry name ("" for the module itself)
local function build(module, name)
  local ctor = require(module)
  if name ~= nil then ctor = ctor[name] end
  if ctor == nil then error("BlueWrap: no command " .. module .. (name and ("." .. name) or ""), 0) end
  return ctor
end
local function run(module, name, ...)
  local byName = constructors[module]
  if byName == nil then
    byName = {}
    constructors[module] = byName
  end
  local key = name or ""
  local ctor = byName[key]
  if ctor == nil then
    ctor = build(module, name)
    byName[key] = ctor
  end
  manager = manager or require("window.editor.command.command_manager")
  return manager.DoIt(ctor(...))
end
return function(...) return pcall(run, ...) end
)lua";

// How a method builds its command.
struct Route {
  std::string method;
  std::string module;                  // the command module (the table for the exported operations)
  std::optional<std::string> entry;    // the constructor's name in that table
  bool labelled = true;                // the wrap label goes after the content path
  std::optional<std::size_t> exactly;  // the number of the caller's arguments passed on
};

std::vector<Route> Routes() {
  std::vector<Route> routes;
  for (std::string_view name : blueprint_defined::BluePrintExportFtnArray)
    routes.push_back({std::string(name), kBlueCommand, std::string(name), true, std::nullopt});
  auto own = [&](const char* method, const char* module, bool labelled = true,
                 std::optional<std::size_t> exactly = std::nullopt) {
    routes.push_back({method, std::string(kCommands) + module, std::nullopt, labelled, exactly});
  };
  own("CreateCompRefNode", "create_comp_ref_node");
  own("CreateScriptCompInsRefNode", "create_scriptcomp_ins_ref_node");
  own("CreateCameraPostEffectRefNode", "create_camera_posteffect_ref_node");
  own("CreateBlueprintRefNodeEd", "create_blueprint_ref", true, 3);
  own("AddBluePrintNode", "add_blue_print_node");
  own("CreateVarRefNode", "create_variable_ref_node");
  own("AppendSource", "append_source", false);
  own("RemoveSource", "remove_source", false);
  own("AddBluePrintNodeEd", "add_blue_print_node_ed");
  return routes;
}

// The runner of one runtime, compiled on first use.
struct Runner {
  runtime::Runtime* rt;
  Value function;

  const Value& Get() {
    if (function.isFunction()) return function;
    script::ScriptHost& host = rt->Get<script::ScriptHost>();
    const script::CompileResult compiled = host.CompileText("=bluewrap", kRunner);
    if (!compiled.ok())
      throw value::Error("BlueWrap: the command runner does not compile: " + compiled.error);
    function = host.Run(compiled.chunk).value_or(Value());
    if (!function.isFunction()) throw value::Error("BlueWrap: the command runner could not run");
    return function;
  }
};

Values Run(Runner& runner, const Route& route, const BlueWrap& self, value::Args given) {
  Values call{Value(route.module), route.entry ? Value(*route.entry) : Value(), self.GetContentPath()};
  if (route.labelled) call.push_back(self.GetwrapLabel());
  const std::size_t count = route.exactly.value_or(given.size());
  for (std::size_t i = 0; i < count; ++i) call.push_back(value::Arg(given, i));
  const std::optional<Values> out = runner.rt->Get<script::ScriptHost>().Invoke(runner.Get(), call);
  if (!out || out->empty()) throw value::Error("BlueWrap." + route.method + ": the command could not run");
  if (!out->front().truthy()) throw value::Error(value::ToText(value::Arg(*out, 1)));
  return Values{value::Arg(*out, 1)};
}

value::ClassPtr MakeClass(runtime::Runtime& runtime) {
  value::ClassPtr cls =
      core::DefineClass<BlueWrap>(core::ObjectClass(), std::nullopt, [](BlueWrap& self, const Values& args) {
        const Value cpath = value::Arg(args, 0);
        if (cpath.isAbsent()) throw value::Error("BlueWrap:new cpath nil ");
        self.rawset("cpath", cpath);
        self.rawset("wrapLabel", value::Arg(args, 1));
      });
  value::ClassBuilder<BlueWrap> describe(runtime.Get<value::ClassTable>(), *cls);
  describe.Method("GetContentPath", [](const BlueWrap& self) { return self.GetContentPath(); })
      .Method("GetwrapLabel", [](const BlueWrap& self) { return self.GetwrapLabel(); })
      .Method("SetwrapLabel", [](BlueWrap& self, const Value& label) { self.SetwrapLabel(label); });
  auto runner = std::make_shared<Runner>(Runner{&runtime, {}});
  for (Route& route : Routes()) {
    const std::string method = route.method;
    describe.Method(method, [runner, route = std::move(route)](const BlueWrap& self, value::Args given) {
      return Run(*runner, route, self, given);
    });
  }
  return cls;
}

}  // namespace

const value::ClassPtr& BlueWrap::Class(runtime::Runtime& runtime) {
  return runtime.Get<value::ClassTable>().ScriptClass<BlueWrap>();
}

const std::vector<std::string>& BlueWrapOperations() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Route& route : Routes()) out.push_back(route.method);
    return out;
  }();
  return names;
}

void DescribeBlueWrapClass(runtime::Runtime& runtime) {
  runtime::Runtime* rt = &runtime;
  const value::ClassPtr& cls =
      runtime.Get<value::ClassTable>().DescribeScriptClass<BlueWrap>([rt] { return MakeClass(*rt); });
  runtime.Get<script::ScriptHost>().RegisterModule(std::string(kBlueWrapModule),
                                                   Value(std::static_pointer_cast<value::Table>(cls)));
}

value::TablePtr MakeBlueWrap(runtime::Runtime& runtime, const value::Value& cpath,
                             const value::Value& label) {
  return core::Construct(BlueWrap::Class(runtime), {cpath, label});
}

}  // namespace glimmora::editor::blueprint
