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
#include "editorscripts/blue_commands.h"
#include "editorscripts/command_manager.h"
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

// The command classes a runtime knows, shared by registering (RegisterScriptModules,
// RegisterCommandModule) and lookup (ClassNamed, CommandClass). A class sits in byName or native
// under its class name; byModule only adds further names for a class that is already in one of
// those two.
struct CommandClasses {
  value::TablePtr byName;                           // the script classes (the command base's extend)
  value::TablePtr native = value::Table::Make();    // the classes made in C++
  value::TablePtr byModule = value::Table::Make();  // modules of other folders, full and last names
};

// One set for each runtime, made at the first use. The key's address is what identifies it, not
// its value. It starts with an empty byName, so a lookup made before RegisterScriptModules finds
// nothing instead of following a null table.
CommandClasses& Kept(runtime::Runtime& runtime) {
  return runtime.Local<CommandClasses>(&kClassesKey, [] { return CommandClasses{value::Table::Make()}; });
}

// The class of that class name, made in C++ or by a script.
Value ClassNamed(const CommandClasses& kept, const std::string& name) {
  // A class made in C++ wins over a script class of the same name.
  if (Value found = kept.native->rawget(name); !found.isAbsent()) return found;
  return kept.byName->get(name);
}

// Runs `body` (which answers the command's answer) for the host: its answer, or (raised) its error.
template <class F>
CommandOutcome HostRun(runtime::Runtime& runtime, F&& body) {
  // Tested before anything is fetched: the manager is provided only once RegisterScriptModules has
  // succeeded, so its absence means there is nothing to run. The caller gets an ordinary raised
  // outcome.
  if (!runtime.Find<CommandManager>()) return {true, Value("the editor's scripts are not installed"), {}};
  CommandOutcome outcome;
  try {
    // The body gets outcome.command by reference, so it can leave the command there before running
    // it, while its return value becomes the answer.
    outcome.answer = body(runtime.Get<CommandManager>(), runtime.Get<script::ScriptHost>(), outcome.command);
  } catch (const std::exception& error) {
    // A fresh outcome, so a command the body had already stored is dropped: a raised outcome
    // carries the error's text and no command.
    return {true, Value(std::string(error.what())), {}};
  }
  return outcome;
}

// For a body that wants the raw argument list and builds its own results. AddTyped is the form for
// typed parameters.
void Add(value::Table& table, const char* name, Body body) {
  table.rawset(name, Value(value::MakeFunction(name, std::move(body))));
}

// A helper whose parameters take their arguments leniently (value::Unpacked): a handle of another
// class or a released one is none, anything but a text an absent text, a missing argument absent.
template <class F>
void AddTyped(value::Table& table, const char* name, F f) {
  Add(table, name, value::Unpacked(std::move(f)));
}

using NodeHandle = std::shared_ptr<tamrixcore::Node>;
using ScriptHandle = std::shared_ptr<tamrixcore::ScriptComponent>;
using Text = std::optional<std::string>;

// A missing name and an unknown one both answer none, so callers test just the one result.
std::optional<tamrixcore::ComponentType> TypeNamed(const Text& name) {
  return name ? ComponentTypeNamed(*name) : std::nullopt;
}

tamrixcore::ScenePtr SceneOf(runtime::Runtime& runtime, const Value& id) {
  return runtime.Get<EditScenes>().SceneWithId(id.asString());
}

// One(Value()) is still one result, a nil, while Values{} is no result at all. The helpers use the
// first where the script expects an answer.
Values One(Value v) {
  return Values{std::move(v)};
}

// The C++ side of the command scripts: RegisterScriptModules passes this table to them as their
// only argument. The functions keep the runtime's pointer and fetch its services at each call, so
// registering them needs none of those services yet.
value::TablePtr Helpers(runtime::Runtime& runtime) {
  runtime::Runtime* rt = &runtime;
  value::TablePtr native = value::Table::Make();
  Add(*native, "EditSceneID", [rt](const Values&) {
    const tamrixcore::ScenePtr edit = rt->Get<EditScenes>().EditScene();
    return One(edit ? Value(edit->GetStaticID()) : Value());
  });
  // Answers nil when the scene or the path is missing, without a lookup.
  AddTyped(*native, "GetContent", [rt](const Value& sceneId, const Text& path) {
    const tamrixcore::ScenePtr scene = SceneOf(*rt, sceneId);
    return scene && path ? FindContent(*scene, *path) : Value();
  });
  AddTyped(*native, "MarkChanged", [rt](const Value& sceneId) {
    const tamrixcore::ScenePtr scene = SceneOf(*rt, sceneId);
    // Only a change to the edit scene counts; an id of another scene, such as the running game's,
    // marks nothing. The test of scene itself matters too: with no edit scene and an unknown id
    // both pointers would be null and compare equal.
    if (scene && scene == rt->Get<EditScenes>().EditScene()) rt->Get<EditScenes>().MarkChanged();
    return Values{};
  });
  AddTyped(*native, "IsNode", [](const NodeHandle& node) { return node != nullptr; });
  AddTyped(*native, "HasComponent", [](const NodeHandle& node, const Text& name) {
    const std::optional<tamrixcore::ComponentType> type = TypeNamed(name);
    // A released node, an unknown class name and a component that is not there all read false.
    return node && type && node->HaveComponent(*type);
  });
  // Answers the component, or nil and a reason as a second result, so that the calling script can
  // report why nothing was made.
  AddTyped(*native, "CreateComponent", [](const NodeHandle& node, const Text& name, const Text& id) {
    const std::optional<tamrixcore::ComponentType> type = TypeNamed(name);
    if (!node || !type)
      return Values{Value(), Value("'" + name.value_or("nil") + "' is not a component class")};
    tamrixcore::ComponentPtr component = node->CreateComponent(*type);
    if (!component) return Values{Value(), Value(*name + " could not be made")};
    // Without an id the component keeps the static id it was created with.
    if (id) component->SetStaticID(*id);
    return One(Value(component));
  });
  AddTyped(*native, "DeleteComponent", [](const NodeHandle& node, const Text& name) {
    const std::optional<tamrixcore::ComponentType> type = TypeNamed(name);
    return node && type && node->DeleteComponent(*type);
  });
  AddTyped(*native, "IsScriptComponent", [](const ScriptHandle& component) { return component != nullptr; });
  // Looks for an instance by the exact key, then by the key with the script extension, then by its
  // type name. The order matters: an instance kept under a path is found before one whose class
  // merely has that name.
  AddTyped(*native, "GetInstance", [](const ScriptHandle& component, const Text& name) {
    if (!component || !name) return One(Value());
    if (Value byPath = component->GetScript(*name); !byPath.isAbsent()) return One(byPath);
    // A script path given without its extension names the instance kept under the full path.
    if (Value byFile = component->GetScript(*name + std::string(bd::SCRIPT_EXTENSION)); !byFile.isAbsent())
      return One(byFile);
    // The last resort walks all instances. When two share a type name, the first one the table
    // yields is answered.
    for (const auto& [key, instance] : *component->Instances())
      if (core::GetTypeNameText(instance) == *name) return One(instance);
    return One(Value());
  });
  // Loads the behavior and keeps it under the path exactly as given; the same text must be passed
  // to RemoveInstance later. A missing component or path, or a behavior that does not load,
  // answers nil and leaves the component unchanged.
  AddTyped(*native, "AddBehavior", [](const ScriptHandle& component, const Text& path) {
    value::TablePtr behavior = component && path ? core::LoadBehavior(*path) : nullptr;
    if (!behavior) return One(Value());
    component->InsertInstance(Value(behavior), *path);
    return One(Value(behavior));
  });
  // Setting an absent value takes the entry out. Unlike GetInstance this tries neither the
  // extension nor the type name, so only the exact key removes an instance.
  AddTyped(*native, "RemoveInstance", [](const ScriptHandle& component, const Text& path) {
    if (component && path) component->Instances()->rawset(*path, Value());
  });
  // A member through its descriptor when it has one, else the plain field (a record's entry).
  AddTyped(*native, "GetMember", [](const Value& holder, const Value& keyValue) {
    const std::string* key = keyValue.asString();
    // A key that is no name (a list index) reads the entry.
    if (!key && holder.tablePointer() && !keyValue.isAbsent()) return holder.tablePointer()->get(keyValue);
    // A holder that is no table has no members, so it reads nil rather than raising.
    if (!key || !holder.tablePointer()) return Value();
    // The descriptor is asked first so that a declared member is read through its own getter path;
    // reading the table directly would pass that by.
    if (!core::GetTypeInfomation(holder, *key).isAbsent()) return core::GetScriptValue(holder, *key);
    return holder.tablePointer()->get(*key);
  });
  // Answers whether the member took the value, and why not; a setter that raises is a refusal.
  AddTyped(*native, "SetMember", [](const Value& holder, const Text& key, const Value& v) {
    // The value gives out its table as const, but the write has to land in the very table the
    // script holds, so the const is cast away instead of copying.
    value::Table* table = const_cast<value::Table*>(holder.tablePointer());
    if (!key || !table) return Values{value::Bool(false), Value("not an object")};
    try {
      // No descriptor means a plain field: it is set raw, and this write is not refused. A
      // declared member goes through SetScriptValue below, which may say no.
      if (core::GetTypeInfomation(holder, *key).isAbsent()) {
        table->rawset(*key, v);
        return One(value::Bool(true));
      }
      if (core::SetScriptValue(holder, *key, v)) return One(value::Bool(true));
      return Values{value::Bool(false), Value("the member's setter refused it")};
    } catch (const std::exception& error) {
      // The setter's error becomes the second result, so the script sees one form of refusal,
      // false and a text, whether the setter declined or raised.
      return Values{value::Bool(false), Value(std::string(error.what()))};
    }
  });
  // Anything that is no object handle, or a handle to nothing, answers nil.
  AddTyped(*native, "StaticID", [](const Value& handle) {
    const value::NativePtr object = handle.asHandle();
    return object ? Value(object->GetStaticID()) : Value();
  });
  AddTyped(*native, "Error", [](const Value& message) { core::ERROR(message); });
  Add(*native, "SceneFile", [rt](const Values&) { return One(Value(rt->Get<EditScenes>().SceneFile())); });
  // A missing scene is answered as nil, not as a handle holding null, so a script can test it
  // plainly.
  Add(*native, "EditScene", [rt](const Values&) {
    const tamrixcore::ScenePtr s = rt->Get<EditScenes>().EditScene();
    return One(s ? Value(s) : Value());
  });
  Add(*native, "GameScene", [rt](const Values&) {
    const tamrixcore::ScenePtr s = rt->Get<EditScenes>().GameScene();
    return One(s ? Value(s) : Value());
  });
  AddTyped(*native, "Select",
           [rt](const Value& node) { rt->Get<EditScenes>().Select(node.asHandleOf<tamrixcore::Node>()); });
  Add(*native, "IsPlay", [rt](const Values&) { return One(value::Bool(rt->Get<EditScenes>().IsPlay())); });
  // Takes the argument by its truth, so a script may pass any value here and not just a boolean.
  AddTyped(*native, "SetPlay", [rt](value::Truthy play) { rt->Get<EditScenes>().SetPlay(play.on); });
  return native;
}

// Accepts a list or a single text. The list {".png", 3, ".jpg"} gives two texts, since entries of
// other kinds are skipped; ".png" alone gives one, and nil gives an empty list.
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

// Each call makes its own FileUtility over the runtime's file service, so the module holds no file
// state between calls. The functions test their texts first, because an argument of the wrong kind
// arrives as an absent one.
value::TablePtr FileUtilityModule(runtime::Runtime& runtime) {
  runtime::Runtime* rt = &runtime;
  value::TablePtr module = value::Table::Make();
  auto files = [rt] { return FileUtility(rt->Get<corelib::IFileSystem>()); };
  const auto add = [&module](const char* name, auto f) { value::AddLenientTableOperation(module, name, f); };
  add("GetParentDirectory",
      [](const Text& path) { return path ? Value(FileUtility::GetParentDirectory(*path)) : Value(); });
  // A folder that is missing or cannot be listed answers nil, which a script can tell from the
  // empty table of an empty folder.
  add("GetFilesInDir", [files](const Text& folder, value::Truthy recursive, const Value& endings) {
    value::TablePtr listing = folder ? files().GetFilesInDir(*folder, recursive.on, Texts(endings)) : nullptr;
    return listing ? Value(listing) : Value();
  });
  add("MkDir", [files](const Text& folder) { return folder && files().MkDir(*folder); });
  add("copy", [files](const Text& file, const Text& folder) {
    // Without both texts nothing is copied and the answer is false.
    return file && folder && files().copy(*file, *folder);
  });
  add("GetTextureMeta", [files](const Text& image) {
    const std::optional<std::string> meta = image ? files().GetTextureMeta(*image) : std::nullopt;
    return meta ? Value(*meta) : Value();
  });
  // Wrap, filter and anisotropy are whole numbers of the int range; a wrap or filter not given (or
  // of another kind) keeps the meta file's, another anisotropy reads 1.
  add("EditTextureMeta",
      [files](const Text& image, value::Truthy mipmaps, std::optional<int> wrap, std::optional<int> filter,
              std::optional<int> anisotropy, value::Truthy srgb) {
        const std::optional<std::string> meta =
            image ? files().EditTextureMeta(*image, mipmaps.on, wrap, filter, anisotropy.value_or(1), srgb.on)
                  : std::nullopt;
        return meta ? Value(*meta) : Value();
      });
  add("ConverToRelativePath",
      [files](const Text& path) { return path ? Value(files().ConverToRelativePath(*path)) : Value(); });
  return module;
}

// mattool and the material panel mat.
void RegisterMaterialModules(runtime::Runtime& runtime, script::ScriptHost& host) {
  // As in FileUtilityModule, the tool is made anew for each call; it holds only references to the
  // file service and the engine's material system.
  runtime::Runtime* rt = &runtime;
  auto tool = [rt] {
    return MaterialTool(rt->Get<corelib::IFileSystem>(), rt->Get<tamrixcore::Engine>().GetMaterialSystem());
  };
  const value::ClassTable& classes = runtime.Get<value::ClassTable>();
  value::TablePtr mattool = value::Table::Make(), mat = value::Table::Make();
  value::TableOperations(classes, mattool, "mattool")(
      "CreateMat", [tool](const std::string& path) { return tool().CreateMat(path); });
  // The body follows the entity without a test of its own. Binding it with
  // AddLenientTableOperation, where an unfit handle comes in as none, would need such a test
  // first.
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
  // A slot that is no whole number of the int range is slot 0.
  value::AddLenientTableOperation(handle, "AsyncInvoker",
                                  [rt](const Value& function, std::optional<int> slot) {
                                    return rt->Get<EditorHost>().AsyncInvoker(function, slot.value_or(0));
                                  });
  value::AddLenientTableOperation(handle, "AsyncEnd", [rt] { return rt->Get<EditorHost>().AsyncEnd(); });
  value::AddLenientTableOperation(handle, "AsyncBegin", [rt] { return rt->Get<EditorHost>().AsyncBegin(); });
  return handle;
}

}  // namespace

// Everything that can fail comes first: compile, run, call with the helpers, read the two tables.
// Only then is the manager provided and the modules registered, so after a failure HostRun and
// RegisterCommandModule still see the scripts as not installed.
bool RegisterScriptModules(runtime::Runtime& runtime) {
  script::ScriptHost& host = runtime.Get<script::ScriptHost>();
  const std::string text = std::string("return function(...)\n") + kCommandScripts + "\nend\n";
  const script::CompileResult compiled = host.CompileText("=editor commands", text);
  if (!compiled.ok()) core::ERROR("editor: the editor's command scripts do not compile: " + compiled.error);
  // Each step from here yields nothing when the one before it did, so the single test of modules
  // and classes below covers them all. A compile error is therefore logged twice, once with its
  // detail and once by that test.
  const std::optional<Value> maker = compiled.ok() ? host.Run(compiled.chunk) : std::nullopt;
  const Value native(Helpers(runtime));
  const std::optional<Values> made = maker ? host.Invoke(*maker, {native}) : std::nullopt;
  // The scripts must return a table with the entries "modules" and "classes"; any other answer
  // ends in the failure below.
  const value::TablePtr answer = made && !made->empty() ? made->front().asTable() : nullptr;
  const value::TablePtr modules = answer ? answer->get("modules").asTable() : nullptr;
  const value::TablePtr classes = answer ? answer->get("classes").asTable() : nullptr;
  if (!modules || !classes) {
    core::ERROR("editor: the editor's command scripts could not run");
    return false;
  }
  CommandClasses& kept = Kept(runtime);
  // This shares the scripts' own table and does not copy it, so a class they enter there later is
  // found without another registration.
  kept.byName = classes;
  // Provided before CommandManagerModule is made, which needs the manager itself. From here on
  // HostRun lets commands through.
  CommandManager& manager = runtime.Provide(std::make_shared<CommandManager>(host));
  value::TablePtr own = value::Table::Make();  // the modules made in C++
  own->rawset("window.editor.command.command_manager",
              Value(CommandManagerModule(runtime.Get<value::ClassTable>(), manager)));
  // Fills both the module table and the table of C++ classes, so it has to run before the loop
  // below registers what is in own.
  AddBlueCommands(runtime, *own, *kept.native);
  // The scripts' modules go first and the C++ ones after them. Entries whose key is no text cannot
  // name a module and are passed over.
  for (const value::TablePtr& table : {modules, own})
    for (const auto& [name, module] : *table)
      if (const std::string* text = name.asString()) host.RegisterModule(*text, module);
  host.RegisterModule("fileutility", Value(FileUtilityModule(runtime)));
  RegisterMaterialModules(runtime, host);
  host.SetGlobal("g_callbackhandle", Value(CallbackHandle(runtime)));
  return true;
}

// Adds a module name to a class that is already known; it does not make a class known. Nothing is
// registered unless all the tests pass.
bool RegisterCommandModule(runtime::Runtime& runtime, const std::string& moduleName,
                           const value::Value& commandClass) {
  CommandClasses& kept = Kept(runtime);
  const value::Table* record = commandClass.tablePointer();
  const Value name = record ? record->get("__name") : Value();
  // The value must be the very table found under its own __name: another table that merely carries
  // the same name is refused. A value that is no table has no name and stops at the isString test,
  // so two null pointers never get to be compared.
  if (!runtime.Find<CommandManager>() || !name.isString() ||
      ClassNamed(kept, *name.asString()).tablePointer() != record)
    return false;
  runtime.Get<script::ScriptHost>().RegisterModule(moduleName, commandClass);
  kept.byModule->rawset(moduleName, commandClass);
  // For "a.b.create_state_command" the last dot is at 3, so the key is "create_state_command". A
  // name without a dot gives npos + 1 = 0 and the whole name. Two modules with the same last name
  // share this key and the later one takes it, while their full names stay apart.
  kept.byModule->rawset(moduleName.substr(moduleName.find_last_of('.') + 1), commandClass);
  return true;
}

// Tries the class name, then the names filed by RegisterCommandModule, and last takes a name under
// kCommandModules apart. Absent when none fits.
value::Value CommandClass(runtime::Runtime& runtime, const std::string& name) {
  const CommandClasses& kept = Kept(runtime);
  if (Value found = ClassNamed(kept, name); !found.isAbsent()) return found;
  if (Value found = kept.byModule->get(name); !found.isAbsent()) return found;
  // rfind with position 0 matches only at the start, so this is a prefix test. Past it the name
  // holds at least one dot, which the searches below rely on.
  if (name.rfind(kCommandModules, 0) != 0) return {};
  // A module name: its class name is its last segment, or its last two (blue_command.LinkPinToPin).
  const std::size_t last = name.find_last_of('.');
  if (Value found = ClassNamed(kept, name.substr(last + 1)); !found.isAbsent()) return found;
  const std::size_t before = name.find_last_of('.', last - 1);
  // Keeps the two-segment form from reaching into the prefix, which is 31 characters long. For
  // "window.editor.command.commands.create" the second last dot is at 21, and 22 < 31 answers
  // absent instead of looking up "commands.create". With "blue_command.LinkPinToPin" after the
  // prefix that dot is at 30, so the lookup goes on with both segments.
  if (before == std::string::npos || before + 1 < std::string_view(kCommandModules).size()) return {};
  return ClassNamed(kept, name.substr(before + 1));
}

CommandOutcome RunCommand(runtime::Runtime& runtime, const value::Value& commandClass,
                          const value::Values& args) {
  return HostRun(runtime, [&](CommandManager& manager, script::ScriptHost& host, Value& command) {
    // Stored before it runs, so that a successful outcome hands the caller the command as well as
    // DoIt's answer.
    command = BuildCommand(host, commandClass, args);
    return manager.DoIt(command);
  });
}

// A value that is no table, or a resultField that is no text, reads as "", which RunQuery takes as
// having no result field.
std::string ResultField(const value::Value& commandClass) {
  const value::Table* record = commandClass.tablePointer();
  const Value field = record ? record->get("resultField") : Value();
  return field.isString() ? *field.asString() : std::string();
}

CommandOutcome RunQuery(runtime::Runtime& runtime, const value::Value& commandClass,
                        const value::Values& args) {
  const std::string field = ResultField(commandClass);
  // Without a manager this is passed over, so that HostRun below can report the missing
  // installation, which is the more basic error.
  if (field.empty() && runtime.Find<CommandManager>())
    return {true, Value("the command has no result field"), {}};
  CommandOutcome outcome =
      HostRun(runtime, [&](CommandManager& manager, script::ScriptHost& host, Value& command) {
        command = BuildCommand(host, commandClass, args);
        // DoIt's own answer is dropped: a query leaves its result in a field of the command, which
        // is read only after the run.
        manager.DoIt(command);
        const value::Table* made = command.tablePointer();
        return made ? made->get(field) : Value();
      });
  // The caller of a query gets just the result; the command is let go here, unlike in RunCommand.
  outcome.command = Value();
  return outcome;
}

// The answer is the manager's own yes or no as a script boolean. No command is stored in the
// outcome.
CommandOutcome StepHistory(runtime::Runtime& runtime, bool redo) {
  return HostRun(runtime, [redo](CommandManager& manager, script::ScriptHost&, Value&) {
    return value::Bool(redo ? manager.Redo() : manager.Undo());
  });
}

}  // namespace glimmora::editorscripts
