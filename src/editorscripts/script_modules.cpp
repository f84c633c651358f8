// Registered from the editor's install: the functions below are script bindings, so they reach
// their runtime through the one they were made for (held by pointer; the runtime outlives its
// script host and the modules in it).
#include "editorscripts/script_modules.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "blueprint_defined/bluedefined.h"
#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "editorscripts/blue_command_scripts.h"
#include "editorscripts/blue_edits.h"
#include "editorscripts/command_scripts.h"
#include "editorscripts/content_paths.h"
#include "editorscripts/edit_scenes.h"
#include "editorscripts/editor_host.h"
#include "editorscripts/file_utility.h"
#include "editorscripts/material_tool.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/function.h"
#include "value/table.h"
#include "value/table_operation.h"

namespace glimmora::editorscripts {
namespace {

namespace bd = blueprint_defined;
using value::Value;
using value::Values;
using Body = std::function<Values(const Values&)>;

// The key under which the runtime keeps the table of command classes.
const char kClassesKey = 0;

struct CommandClasses {
  value::TablePtr byName;
  Value run, step, query;                           // the scripts' ways in for the host
  value::TablePtr byModule = value::Table::Make();  // modules of other folders, full and last names
};

CommandClasses& Kept(runtime::Runtime& runtime) {
  return runtime.Local<CommandClasses>(&kClassesKey, [] {
    return CommandClasses{value::Table::Make(), {}, {}, {}};
  });
}

CommandOutcome Outcome(const std::optional<Values>& answer) {
  if (!answer || answer->empty()) return {true, Value("the command's script failed"), {}};
  const Value result = answer->size() > 1 ? (*answer)[1] : Value();
  if (!answer->front().truthy()) return {true, result, {}};
  return {false, result, answer->size() > 2 ? (*answer)[2] : Value()};
}

void Add(value::Table& table, const char* name, Body body) {
  table.rawset(name, Value(value::MakeFunction(name, std::move(body))));
}

// A call made with a colon passes the module first: dropped.
Values Unself(const value::Table& module, const Values& args) {
  if (!args.empty() && args.front().tablePointer() == &module) return Values(args.begin() + 1, args.end());
  return args;
}

const std::string* TextAt(const Values& args, std::size_t i) {
  return i < args.size() ? args[i].asString() : nullptr;
}

tamrixcore::ScenePtr SceneOf(runtime::Runtime& runtime, const Value& id) {
  EditScenes& scenes = runtime.Get<EditScenes>();
  const std::string* text = id.asString();
  for (const tamrixcore::ScenePtr& scene : {scenes.EditScene(), scenes.GameScene()})
    if (scene && (!text || scene->GetStaticID() == *text)) return scene;
  return nullptr;
}

Values One(Value v) {
  return Values{std::move(v)};
}

value::TablePtr Helpers(runtime::Runtime& runtime) {
  runtime::Runtime* rt = &runtime;
  value::TablePtr native = value::Table::Make();
  Add(*native, "EditSceneID", [rt](const Values&) {
    const tamrixcore::ScenePtr edit = rt->Get<EditScenes>().EditScene();
    return One(edit ? Value(edit->GetStaticID()) : Value());
  });
  Add(*native, "GetContent", [rt](const Values& args) {
    const tamrixcore::ScenePtr scene = SceneOf(*rt, value::Arg(args, 0));
    const std::string* path = TextAt(args, 1);
    return One(scene && path ? FindContent(*scene, *path) : Value());
  });
  Add(*native, "MarkChanged", [rt](const Values& args) {
    const tamrixcore::ScenePtr scene = SceneOf(*rt, value::Arg(args, 0));
    if (scene && scene == rt->Get<EditScenes>().EditScene()) rt->Get<EditScenes>().MarkChanged();
    return Values{};
  });
  Add(*native, "IsNode", [](const Values& args) {
    return One(value::Bool(value::Arg(args, 0).asHandleOf<tamrixcore::Node>() != nullptr));
  });
  Add(*native, "HasComponent", [](const Values& args) {
    const auto node = value::Arg(args, 0).asHandleOf<tamrixcore::Node>();
    const std::string* name = TextAt(args, 1);
    const std::optional<tamrixcore::ComponentType> type = name ? ComponentTypeNamed(*name) : std::nullopt;
    return One(value::Bool(node && type && node->HaveComponent(*type)));
  });
  Add(*native, "CreateComponent", [](const Values& args) {
    const auto node = value::Arg(args, 0).asHandleOf<tamrixcore::Node>();
    const std::string* name = TextAt(args, 1);
    const std::optional<tamrixcore::ComponentType> type = name ? ComponentTypeNamed(*name) : std::nullopt;
    if (!node || !type)
      return Values{Value(), Value("'" + (name ? *name : std::string("nil")) + "' is not a component class")};
    tamrixcore::ComponentPtr component = node->CreateComponent(*type);
    if (!component) return Values{Value(), Value(*name + " could not be made")};
    if (const std::string* id = TextAt(args, 2)) component->SetStaticID(*id);
    return One(Value(component));
  });
  Add(*native, "DeleteComponent", [](const Values& args) {
    const auto node = value::Arg(args, 0).asHandleOf<tamrixcore::Node>();
    const std::string* name = TextAt(args, 1);
    const std::optional<tamrixcore::ComponentType> type = name ? ComponentTypeNamed(*name) : std::nullopt;
    return One(value::Bool(node && type && node->DeleteComponent(*type)));
  });
  Add(*native, "IsScriptComponent", [](const Values& args) {
    return One(value::Bool(value::Arg(args, 0).asHandleOf<tamrixcore::ScriptComponent>() != nullptr));
  });
  Add(*native, "GetInstance", [](const Values& args) {
    const auto component = value::Arg(args, 0).asHandleOf<tamrixcore::ScriptComponent>();
    const std::string* name = TextAt(args, 1);
    if (!component || !name) return One(Value());
    if (Value byPath = component->GetScript(*name); !byPath.isAbsent()) return One(byPath);
    // A script path given without its extension names the instance kept under the full path.
    if (Value byFile = component->GetScript(*name + std::string(bd::SCRIPT_EXTENSION)); !byFile.isAbsent())
      return One(byFile);
    for (const auto& [key, instance] : *component->Instances())
      if (core::GetTypeNameText(instance) == *name) return One(instance);
    return One(Value());
  });
  Add(*native, "AddBehavior", [](const Values& args) {
    const auto component = value::Arg(args, 0).asHandleOf<tamrixcore::ScriptComponent>();
    const std::string* path = TextAt(args, 1);
    value::TablePtr behavior = component && path ? core::LoadBehavior(*path) : nullptr;
    if (!behavior) return One(Value());
    component->InsertInstance(Value(behavior), *path);
    return One(Value(behavior));
  });
  Add(*native, "RemoveInstance", [](const Values& args) {
    const auto component = value::Arg(args, 0).asHandleOf<tamrixcore::ScriptComponent>();
    const std::string* path = TextAt(args, 1);
    if (component && path) component->Instances()->rawset(*path, Value());
    return Values{};
  });
  // A member through its descriptor when it has one, else the plain field (a record's entry).
  Add(*native, "GetMember", [](const Values& args) {
    const Value& holder = value::Arg(args, 0);
    const std::string* key = TextAt(args, 1);
    // A key that is no name (a list index) reads the entry.
    if (!key && holder.tablePointer() && !value::Arg(args, 1).isAbsent())
      return One(holder.tablePointer()->get(value::Arg(args, 1)));
    if (!key || !holder.tablePointer()) return One(Value());
    if (!core::GetTypeInfomation(holder, *key).isAbsent()) return One(core::GetScriptValue(holder, *key));
    return One(holder.tablePointer()->get(*key));
  });
  // Answers whether the member took the value, and why not; a setter that raises is a refusal.
  Add(*native, "SetMember", [](const Values& args) {
    const Value& holder = value::Arg(args, 0);
    const std::string* key = TextAt(args, 1);
    value::Table* table = const_cast<value::Table*>(holder.tablePointer());
    if (!key || !table) return Values{value::Bool(false), Value("not an object")};
    try {
      if (core::GetTypeInfomation(holder, *key).isAbsent()) {
        table->rawset(*key, value::Arg(args, 2));
        return One(value::Bool(true));
      }
      if (core::SetScriptValue(holder, *key, value::Arg(args, 2))) return One(value::Bool(true));
      return Values{value::Bool(false), Value("the member's setter refused it")};
    } catch (const std::exception& error) {
      return Values{value::Bool(false), Value(std::string(error.what()))};
    }
  });
  Add(*native, "StaticID", [](const Values& args) {
    const value::NativePtr object = value::Arg(args, 0).asHandle();
    return One(object ? Value(object->GetStaticID()) : Value());
  });
  Add(*native, "Error", [](const Values& args) {
    core::ERROR(value::Arg(args, 0));
    return Values{};
  });
  Add(*native, "SceneFile", [rt](const Values&) { return One(Value(rt->Get<EditScenes>().SceneFile())); });
  Add(*native, "EditScene", [rt](const Values&) {
    const tamrixcore::ScenePtr s = rt->Get<EditScenes>().EditScene();
    return One(s ? Value(s) : Value());
  });
  Add(*native, "GameScene", [rt](const Values&) {
    const tamrixcore::ScenePtr s = rt->Get<EditScenes>().GameScene();
    return One(s ? Value(s) : Value());
  });
  Add(*native, "Select", [rt](const Values& args) {
    rt->Get<EditScenes>().Select(value::Arg(args, 0).asHandleOf<tamrixcore::Node>());
    return Values{};
  });
  Add(*native, "IsPlay", [rt](const Values&) { return One(value::Bool(rt->Get<EditScenes>().IsPlay())); });
  Add(*native, "SetPlay", [rt](const Values& args) {
    rt->Get<EditScenes>().SetPlay(value::Arg(args, 0).truthy());
    return Values{};
  });
  return native;
}

std::vector<std::string> Texts(const Value& list) {
  std::vector<std::string> texts;
  if (const value::Table* table = list.tablePointer())
    for (std::int64_t i = 1, n = table->length(); i <= n; ++i) {
      const Value entry = table->at(i);
      if (const std::string* text = entry.asString()) texts.push_back(*text);
    }
  if (const std::string* one = list.asString()) texts.push_back(*one);
  return texts;
}

value::TablePtr FileUtilityModule(runtime::Runtime& runtime) {
  runtime::Runtime* rt = &runtime;
  value::TablePtr module = value::Table::Make();
  const value::Table* self = module.get();
  auto files = [rt] { return FileUtility(rt->Get<corelib::IFileSystem>()); };
  Add(*module, "GetParentDirectory", [self](const Values& in) {
    const Values args = Unself(*self, in);
    const std::string* path = TextAt(args, 0);
    return One(path ? Value(FileUtility::GetParentDirectory(*path)) : Value());
  });
  Add(*module, "GetFilesInDir", [self, files](const Values& in) {
    const Values args = Unself(*self, in);
    const std::string* folder = TextAt(args, 0);
    value::TablePtr listing =
        folder ? files().GetFilesInDir(*folder, value::Arg(args, 1).truthy(), Texts(value::Arg(args, 2)))
               : nullptr;
    return One(listing ? Value(listing) : Value());
  });
  Add(*module, "MkDir", [self, files](const Values& in) {
    const Values args = Unself(*self, in);
    const std::string* folder = TextAt(args, 0);
    return One(value::Bool(folder && files().MkDir(*folder)));
  });
  Add(*module, "copy", [self, files](const Values& in) {
    const Values args = Unself(*self, in);
    const std::string* file = TextAt(args, 0);
    const std::string* folder = TextAt(args, 1);
    return One(value::Bool(file && folder && files().copy(*file, *folder)));
  });
  Add(*module, "GetTextureMeta", [self, files](const Values& in) {
    const Values args = Unself(*self, in);
    const std::string* image = TextAt(args, 0);
    const std::optional<std::string> meta = image ? files().GetTextureMeta(*image) : std::nullopt;
    return One(meta ? Value(*meta) : Value());
  });
  Add(*module, "EditTextureMeta", [self, files](const Values& in) {
    const Values args = Unself(*self, in);
    const std::string* image = TextAt(args, 0);
    auto whole = [&args](std::size_t i, std::int64_t fallback) {
      return static_cast<int>(value::Arg(args, i).asInteger().value_or(fallback));
    };
    const std::optional<std::string> meta =
        image ? files().EditTextureMeta(*image, value::Arg(args, 1).truthy(), whole(2, 1), whole(3, 1),
                                        whole(4, 1), value::Arg(args, 5).truthy())
              : std::nullopt;
    return One(meta ? Value(*meta) : Value());
  });
  Add(*module, "ConverToRelativePath", [self, files](const Values& in) {
    const Values args = Unself(*self, in);
    const std::string* path = TextAt(args, 0);
    return One(path ? Value(files().ConverToRelativePath(*path)) : Value());
  });
  return module;
}

// mattool and the material panel mat.
void RegisterMaterialModules(runtime::Runtime& runtime, script::ScriptHost& host) {
  runtime::Runtime* rt = &runtime;
  auto tool = [rt] {
    return MaterialTool(rt->Get<corelib::IFileSystem>(), rt->Get<tamrixcore::Engine>().GetMaterialSystem());
  };
  const value::ClassTable& classes = runtime.Get<value::ClassTable>();
  value::TablePtr mattool = value::Table::Make(), mat = value::Table::Make();
  value::TableOperations(classes, mattool, "mattool")(
      "CreateMat", [tool](const std::string& path) { return tool().CreateMat(path); });
  value::TableOperations(classes, mat, "mat")(
      "SaveOneMat", [tool](const tamrixcore::MaterialPtr& entity, std::optional<std::string> shaderPath) {
        return tool().SaveOneMat(*entity, shaderPath);
      });
  host.RegisterModule("mattool", Value(mattool));
  host.RegisterModule("mat", Value(mat));
}

// g_callbackhandle, the editor host's object.
value::TablePtr CallbackHandle(runtime::Runtime& runtime) {
  runtime::Runtime* rt = &runtime;
  value::TablePtr handle = value::Table::Make();
  const value::Table* self = handle.get();
  Add(*handle, "AsyncInvoker", [rt, self](const Values& in) {
    const Values args = Unself(*self, in);
    const std::int64_t slot = value::Arg(args, 1).asInteger().value_or(0);
    return One(value::Bool(rt->Get<EditorHost>().AsyncInvoker(value::Arg(args, 0), static_cast<int>(slot))));
  });
  Add(*handle, "AsyncEnd",
      [rt](const Values&) { return One(value::Bool(rt->Get<EditorHost>().AsyncEnd())); });
  Add(*handle, "AsyncBegin",
      [rt](const Values&) { return One(value::Bool(rt->Get<EditorHost>().AsyncBegin())); });
  return handle;
}

// The blueprint commands, added to the modules (and their classes to the command classes).
bool AddBlueCommands(runtime::Runtime& runtime, const Value& native, value::Table& modules) {
  script::ScriptHost& host = runtime.Get<script::ScriptHost>();
  const std::string text = std::string("return function(...)\n") + kBlueCommandScripts + "\nend\n";
  const script::CompileResult compiled = host.CompileText("=editor blueprint commands", text);
  if (!compiled.ok()) {
    core::ERROR("editor: the editor's blueprint commands do not compile: " + compiled.error);
    return false;
  }
  const std::optional<Value> maker = host.Run(compiled.chunk);
  const value::TablePtr self = modules.shared_from_this();
  const Value base = modules.get("window.editor.command.command");
  return maker && host.Invoke(*maker, {Value(BlueEditOperations(runtime)), native, base, Value(self)});
}

}  // namespace

bool RegisterScriptModules(runtime::Runtime& runtime) {
  script::ScriptHost& host = runtime.Get<script::ScriptHost>();
  const std::string text = std::string("return function(...)\n") + kCommandScripts + "\nend\n";
  const script::CompileResult compiled = host.CompileText("=editor commands", text);
  if (!compiled.ok()) core::ERROR("editor: the editor's command scripts do not compile: " + compiled.error);
  const std::optional<Value> maker = compiled.ok() ? host.Run(compiled.chunk) : std::nullopt;
  const Value native(Helpers(runtime));
  const std::optional<Values> made = maker ? host.Invoke(*maker, {native}) : std::nullopt;
  const value::TablePtr answer = made && !made->empty() ? made->front().asTable() : nullptr;
  const value::TablePtr modules = answer ? answer->get("modules").asTable() : nullptr;
  const value::TablePtr classes = answer ? answer->get("classes").asTable() : nullptr;
  if (!modules || !classes || !AddBlueCommands(runtime, native, *modules)) {
    core::ERROR("editor: the editor's command scripts could not run");
    return false;
  }
  for (const auto& [name, module] : *modules)
    if (const std::string* text = name.asString()) host.RegisterModule(*text, module);
  host.RegisterModule("fileutility", Value(FileUtilityModule(runtime)));
  RegisterMaterialModules(runtime, host);
  host.SetGlobal("g_callbackhandle", Value(CallbackHandle(runtime)));
  CommandClasses& kept = Kept(runtime);
  kept.byName = classes;
  kept.run = answer->get("run");
  kept.step = answer->get("step");
  kept.query = answer->get("query");
  return true;
}

bool RegisterCommandModule(runtime::Runtime& runtime, const std::string& moduleName,
                           const value::Value& commandClass) {
  CommandClasses& kept = Kept(runtime);
  const value::Table* record = commandClass.tablePointer();
  const Value name = record ? record->get("__name") : Value();
  if (!kept.run.isFunction() || !name.isString() || kept.byName->get(name).tablePointer() != record)
    return false;
  runtime.Get<script::ScriptHost>().RegisterModule(moduleName, commandClass);
  kept.byModule->rawset(moduleName, commandClass);
  kept.byModule->rawset(moduleName.substr(moduleName.find_last_of('.') + 1), commandClass);
  return true;
}

value::Value CommandClass(runtime::Runtime& runtime, const std::string& name) {
  const value::TablePtr classes = Kept(runtime).byName;
  if (Value found = classes->get(name); !found.isAbsent()) return found;
  if (Value found = Kept(runtime).byModule->get(name); !found.isAbsent()) return found;
  if (name.rfind(kCommandModules, 0) != 0) return {};
  // A module name: its class name is its last segment, or its last two (blue_command.LinkPinToPin).
  const std::size_t last = name.find_last_of('.');
  if (Value found = classes->get(name.substr(last + 1)); !found.isAbsent()) return found;
  const std::size_t before = name.find_last_of('.', last - 1);
  if (before == std::string::npos || before + 1 < std::string_view(kCommandModules).size()) return {};
  return classes->get(name.substr(before + 1));
}

CommandOutcome RunCommand(runtime::Runtime& runtime, const value::Value& commandClass,
                          const value::Values& args) {
  const Value run = Kept(runtime).run;
  if (!run.isFunction()) return {true, Value("the editor's scripts are not installed"), {}};
  Values call{commandClass};
  call.insert(call.end(), args.begin(), args.end());
  return Outcome(runtime.Get<script::ScriptHost>().Invoke(run, call));
}

std::string ResultField(const value::Value& commandClass) {
  const value::Table* record = commandClass.tablePointer();
  const Value field = record ? record->get("resultField") : Value();
  return field.isString() ? *field.asString() : std::string();
}

CommandOutcome RunQuery(runtime::Runtime& runtime, const value::Value& commandClass,
                        const value::Values& args) {
  const Value query = Kept(runtime).query;
  if (!query.isFunction()) return {true, Value("the editor's scripts are not installed"), {}};
  if (ResultField(commandClass).empty()) return {true, Value("the command has no result field"), {}};
  Values call{commandClass};
  call.insert(call.end(), args.begin(), args.end());
  return Outcome(runtime.Get<script::ScriptHost>().Invoke(query, call));
}

CommandOutcome StepHistory(runtime::Runtime& runtime, bool redo) {
  const Value step = Kept(runtime).step;
  if (!step.isFunction()) return {true, Value("the editor's scripts are not installed"), {}};
  return Outcome(runtime.Get<script::ScriptHost>().Invoke(step, {Value(redo ? "Redo" : "Undo")}));
}

}  // namespace glimmora::editorscripts
