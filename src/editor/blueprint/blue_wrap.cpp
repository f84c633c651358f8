// Registered from the editor's blueprint tools' install: the operations are script bindings, so they
// reach their runtime through the one they were made for (held by pointer; the runtime outlives its
// class table and its scripts).
#include "editor/blueprint/blue_wrap.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "editorscripts/command_manager.h"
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
  const std::string blueCommand = std::string(kCommands) + "blue_command";
  for (std::string_view name : blueprint_defined::BluePrintExportFtnArray)
    routes.push_back({std::string(name), blueCommand, std::string(name), true, std::nullopt});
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

// Finds each method's constructor and runs its commands, for one runtime.
struct Runner {
  runtime::Runtime* rt;
  Value require;  // the scripts' require, for a command module no library registered
  editorscripts::CommandManager* manager = nullptr;  // the runtime's, found on first use
  script::ScriptHost* host = nullptr;

  // The module as `require` answers it: the one registered, else the scripts' own.
  Value Module(script::ScriptHost& host, const std::string& name) {
    if (Value registered = host.Module(name); !registered.isAbsent()) return registered;
    if (!require.isFunction()) {
      const script::CompileResult compiled = host.CompileText("=bluewrap", "return require");
      require = compiled.ok() ? host.Run(compiled.chunk).value_or(Value()) : Value();
    }
    const Value moduleName(name);
    script::ScriptResult found = host.TryInvoke(require, value::Args(&moduleName, 1));
    if (!found.ok()) throw value::Error(found.failure->message);
    return found.first();
  }

  // The constructor: the module's class, or the entry `name` of the module's table; each looked up
  // once per runtime, on its first use.
  const Value& Constructor(script::ScriptHost& host, const Route& route, Value& kept) {
    if (!kept.isAbsent()) return kept;
    const Value module = Module(host, route.module);
    const value::Table* table = module.tablePointer();
    const Value ctor = !route.entry ? module : table ? table->get(*route.entry) : Value();
    if (ctor.isAbsent())
      throw value::Error("BlueWrap: no command " + route.module + (route.entry ? "." + *route.entry : ""));
    kept = ctor;
    return kept;
  }
};

Value Run(Runner& runner, const Route& route, Value& ctor, const BlueWrap& self, value::Args given) {
  if (!runner.manager) runner.manager = runner.rt->Find<editorscripts::CommandManager>();
  editorscripts::CommandManager* manager = runner.manager;
  if (!manager) throw value::Error("BlueWrap." + route.method + ": the editor's scripts are not installed");
  if (!runner.host) runner.host = &runner.rt->Get<script::ScriptHost>();
  script::ScriptHost& host = *runner.host;
  runner.Constructor(host, route, ctor);
  const std::size_t count = route.exactly.value_or(given.size());
  const std::size_t total = count + (route.labelled ? 2 : 1);
  constexpr std::size_t kFew = 10;  // the usual call: the command's arguments on the stack
  std::array<Value, kFew> few;
  Values many(total > kFew ? total : 0);
  Value* call = total > kFew ? many.data() : few.data();
  std::size_t at = 0;
  call[at++] = self.GetContentPath();
  if (route.labelled) call[at++] = self.GetwrapLabel();
  for (std::size_t i = 0; i < count; ++i) call[at++] = value::Arg(given, i);
  return manager->DoIt(editorscripts::BuildCommand(host, ctor, value::Args(call, total)));
}

value::ClassPtr MakeClass(runtime::Runtime& runtime) {
  value::ClassPtr cls =
      core::DefineClass<BlueWrap>(core::ObjectClass(), std::nullopt, [](BlueWrap& self, const Values& args) {
        Value cpath, label;
        value::Unpack(args, cpath, label);
        if (cpath.isAbsent()) throw value::Error("BlueWrap:new cpath nil ");
        self.rawset("cpath", cpath);
        self.rawset("wrapLabel", label);
      });
  value::ClassBuilder<BlueWrap> describe(runtime.Get<value::ClassTable>(), *cls);
  describe.Method("GetContentPath", [](const BlueWrap& self) { return self.GetContentPath(); })
      .Method("GetwrapLabel", [](const BlueWrap& self) { return self.GetwrapLabel(); })
      .Method("SetwrapLabel", [](BlueWrap& self, const Value& label) { self.SetwrapLabel(label); });
  auto runner = std::make_shared<Runner>(Runner{&runtime, {}});
  for (Route& route : Routes()) {
    const std::string method = route.method;
    auto ctor = std::make_shared<Value>();
    describe.Method(method,
                    [runner, ctor, route = std::move(route)](const BlueWrap& self, value::Args given) {
                      return Run(*runner, route, *ctor, self, given);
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
