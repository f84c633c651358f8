// Registered from the library's install: the class's factory hands each object the runtime it was
// installed in (held by pointer; the runtime outlives its behaviours).
#include "editor/assettools/import_mat_param.h"

#include "core/behavior/behavior_loader.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "core/script_class.h"
#include "core/types/script_types.h"
#include "editor/assettools/import_names.h"
#include "editorscripts/edit_scenes.h"
#include "maths/maths.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/class_table.h"
#include "value/function.h"
#include "value/text_form.h"

namespace glimmora::editor::assettools {
namespace {

using value::Value;
namespace tc = tamrixcore;

// Field under which the config path is kept on the object; the registration, getter, setter and
// factory have to agree on it.
constexpr const char* kPathMember = "MaterialParamsConfig";

std::shared_ptr<ImportMatParam> Self(const Value& object) {
  return std::dynamic_pointer_cast<ImportMatParam>(object.asTable());
}

Value Vector4Of(const std::array<float, 4>& n) {
  return Value(maths::vector4(n[0], n[1], n[2], n[3]));
}

// The path up to and including its last "/", or the whole path without one.
std::string FolderPart(const std::string& path) {
  // For "a/b/c.json" the last slash is at 3, giving "a/b/"; "c.json" comes back unchanged.
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(0, slash + 1);
}

Value ButtonInfo() {
  value::TablePtr info = value::Table::Make();
  info->rawset("textName", Value("Import Asset"));
  info->rawset("icon", Value("comm:documents/icons/particular.png"));
  info->rawset("size", Value(value::Table::List({value::Int(30), value::Int(30)})));
  info->rawset("tip", Value("Import Asset "));
  info->rawset("sameline", value::Bool(false));
  return Value(info);
}

// Registers the two editor fields. Choosing a path loads the file at once through the setter,
// while the button just changes a flag that _OnUpdate looks at.
void DescribeMembers(const value::ClassPtr& cls) {
  const auto& types = core::types::ScriptTypes();
  const Value setPath(core::BindFunction("set", [](const Value& object, const Value& given) -> value::Values {
    auto self = Self(object);
    if (!self) return {value::Bool(false)};
    self->SetMaterialParamsConfig(given);
    return {};
  }));
  core::MemberRegister(cls, kPathMember,
                       Value(core::Construct(types.FilePathType, {Value(value::Table::List({Value("json")})),
                                                                  Value(), setPath})));
  const Value get(core::BindFunction("get", [](const Value& object) {
    auto self = Self(object);
    return self ? value::Bool(self->GetImportnnn()) : Value();
  }));
  const Value set(core::BindFunction("set", [](const Value& object, const Value& given) -> value::Values {
    auto self = Self(object);
    if (!self) return {value::Bool(false)};
    self->SetImportnnn(given.truthy());
    return {};
  }));
  core::MemberRegister(cls, "tryImportParam",
                       Value(core::Construct(types.ImageButtonType, {ButtonInfo(), get, set})));
}

void DescribeOperations(const value::ClassPtr& cls) {
  // A parse that finds nothing reaches the script as an empty Value.
  auto text = [](const std::optional<std::string>& s) { return s ? Value(*s) : Value(); };
  core::Describe<ImportMatParam>(*cls)
      .Method("LoadMaterialParamsConfig", [](ImportMatParam& self) { self.LoadMaterialParamsConfig(); })
      .Method("GetImportnnn", [](const ImportMatParam& self) { return value::Bool(self.GetImportnnn()); })
      .Method("SetImportnnn", [](ImportMatParam& self, const Value& v) { self.SetImportnnn(v.truthy()); })
      .Method("ParseScenePath",
              [text](const ImportMatParam&, const std::string& path) { return text(ParseScenePath(path)); })
      .Method("ParseMaterialName", [text](const ImportMatParam&,
                                          const std::string& path) { return text(ParseMaterialName(path)); })
      .Method("ParseTexturePath",
              [text](const ImportMatParam&, const std::string& path) { return text(ParseTexturePath(path)); })
      .Method("AssemblePath",
              [](const ImportMatParam& self, const std::string& name) { return self.AssemblePath(name); })
      .Method("GetMeshNodes", [](const ImportMatParam&, const Value& node, const Value& list) {
        // The script's own list is filled in place, which is why the const of its pointer is cast
        // away. Without a list the nodes found are dropped.
        value::Table* into = const_cast<value::Table*>(list.tablePointer());
        std::vector<tc::NodePtr> found;
        ImportMatParam::GetMeshNodes(node.asHandleOf<tc::Node>(), found);
        if (into)
          for (const tc::NodePtr& n : found) into->push(Value(value::NativePtr(n)));
      });
}

}  // namespace

std::string ImportMatParam::GetMaterialParamsConfig() const {
  const std::string* path = rawget(kPathMember).asString();
  return path ? *path : std::string();
}

void ImportMatParam::SetMaterialParamsConfig(const Value& path) {
  // The field is written first because LoadMaterialParamsConfig reads the path back from it.
  rawset(kPathMember, path);
  LoadMaterialParamsConfig();
}

std::string ImportMatParam::Folder(const std::string& key) const {
  const auto it = folders_.find(key);
  return it == folders_.end() ? std::string() : it->second;
}

// Loads the parameters and works out the folders beside the file. An empty path changes nothing. A
// file that does not load as a table is logged and leaves mat_params as it was, while the folders
// are still worked out from the path.
void ImportMatParam::LoadMaterialParamsConfig() {
  const std::string path = GetMaterialParamsConfig();
  if (path.empty()) return;
  const Value loaded = core::LaodJsonFile(path);
  if (loaded.isTable())
    mat_params = loaded;
  else
    core::ERROR("config json file doesn't exist");
  const std::string folder = FolderPart(path);
  std::optional<std::string> full =
      runtime ? runtime->Get<corelib::IFileSystem>().PathAssembly(folder) : std::nullopt;
  if (!full) return;
  // Puts back a trailing slash that the resolved path may lack: without it "x/set" and "mat/"
  // would join to "x/setmat/" instead of "x/set/mat/".
  if (folder.ends_with('/') && !full->ends_with('/')) *full += '/';
  folders_ = {{"root", *full},
              {"mat", *full + "mat/"},
              {"fbx", *full + "fbx/"},
              {"prefab", *full + "prefab/"},
              {"texture", *full + "texture/"}};
}

// SceneDirectory comes from _OnStart and is joined as it stands, so it needs its own trailing
// slash: "a/" and "b" give "a/dress/QPRM/b".
std::string ImportMatParam::AssemblePath(const std::string& name) const {
  return SceneDirectory + "dress/QPRM/" + name;
}

// Collects the nearest render nodes below a node, depth first. A child with a render component is
// listed and not searched further, and it is listed even when inactive, because the active test
// applies to nodes whose children are visited. The starting node itself is not listed.
void ImportMatParam::GetMeshNodes(const tc::NodePtr& node, std::vector<tc::NodePtr>& list) {
  if (!node || !node->Active()) return;
  for (const tc::NodePtr& child : node->GetChildrens()) {
    if (!child) continue;
    if (child->GetComponent(tc::CT_RENDER))
      list.push_back(child);
    else
      GetMeshNodes(child, list);
  }
}

// SceneDirectory stays as it was when there is no runtime, edit-scene service or scene file; a
// scene path that does not parse sets it to empty text.
void ImportMatParam::_OnStart() {
  if (!runtime || !runtime->Has<editorscripts::EditScenes>()) return;
  const std::string& scene = runtime->Get<editorscripts::EditScenes>().SceneFile();
  if (scene.empty()) return;
  SceneDirectory = ParseScenePath(scene).value_or(std::string());
}

// Imports once per change of the flag: with processed_ false, a press giving true imports, and
// later frames do nothing until the flag changes again. The value is taken over even if the import
// stopped early, so a retry needs another press.
void ImportMatParam::_OnUpdate(double) {
  if (tryImportParam == processed_) return;
  _GenerateMatfiles();
  processed_ = tryImportParam;
}

// Calls an editor script function found by module and name. A missing host or function and a
// thrown std::exception are logged and give an empty Value, so one failing tool does not stop the
// rest of the import.
Value ImportMatParam::CallTool(const char* module, const char* operation, const value::Values& args) const {
  const Value tools = runtime && runtime->Has<script::ScriptHost>()
                          ? runtime->Get<script::ScriptHost>().Module(module)
                          : Value();
  const value::Table* table = tools.tablePointer();
  const Value function = table ? table->get(operation) : Value();
  if (!function.isFunction()) {
    core::ERROR(std::string("ImportMatParam: the editor's ") + module + "." + operation + " is not there");
    return {};
  }
  try {
    return value::CallFirst(function, args);
  } catch (const std::exception& error) {
    core::ERROR(std::string("ImportMatParam: ") + module + "." + operation + ": " + error.what());
    return {};
  }
}

// Flattens the table of meshes and their materials into one entry per material name, leaving out
// entries that are not tables or not named by text. _GenerateMatfiles relies on this when it uses
// the properties' table pointer unchecked.
std::vector<std::pair<std::string, Value>> ImportMatParam::_FetchMatList() const {
  std::vector<std::pair<std::string, Value>> list;
  const value::Table* meshes = mat_params.tablePointer();
  if (!meshes) return list;
  for (const auto& [mesh, materials] : *meshes) {
    const value::Table* byName = materials.tablePointer();
    if (!byName) continue;
    for (const auto& [name, properties] : *byName) {
      const std::string* text = name.asString();
      if (!text || !properties.isTable()) continue;
      auto same =
          std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == *text; });
      // A material shared by meshes is kept once: if A and then B hold "skin", the entry keeps A's
      // place in the list but takes B's properties.
      if (same != list.end())
        same->second = properties;
      else
        list.emplace_back(*text, properties);
    }
  }
  return list;
}

void ImportMatParam::_GenerateMatfiles() {
  if (!runtime) return;  // an object the class's factory did not make has no editor to work in
  if (GetMaterialParamsConfig().empty()) {
    core::ERROR(" Config file path not set");
    return;
  }
  // The "mat" entry exists once a config load has resolved its folder; this tests that entry and
  // does not look at the disk.
  if (!folders_.contains("mat")) {
    core::ERROR(" 'mat' folder doesn't exist");
    return;
  }
  for (const auto& [name, properties] : _FetchMatList()) {
    const std::string path = folders_.at("mat") + name;
    CallTool("mattool", "CreateMat", {Value(path)});
    // The entity is built on the path just given to CreateMat, so that call has to come first. The
    // synchronous job type is set before CreateResource because the shader is changed right after
    // it.
    auto material = std::make_shared<tc::MaterialEntity>();
    material->PushMetadata(std::make_shared<tc::PathMetadata>(path));
    material->SetJobType(tc::JT_SYNCHRONOUS);
    material->CreateResource();
    const std::string* shaderName = properties.tablePointer()->get("_ShaderName").asString();
    const std::string shader =
        ShaderMaterialFor(shaderName ? std::optional<std::string>(*shaderName) : std::nullopt);
    // The shader goes in before _EditMaterial, which skips parameters the material does not have;
    // the second save then stores the values it set.
    material->ChangeShaderPath(shader);
    const Value entity{value::NativePtr(material)};
    CallTool("mat", "SaveOneMat", {entity, Value(shader)});
    _EditMaterial(*material, properties);
    CallTool("mat", "SaveOneMat", {entity});
    material->Release();
  }
}

// Copies the records whose name the material knows and whose "type" is one of the four handled
// below. Unreadable numbers leave a parameter as it is, and other types are passed over.
void ImportMatParam::_EditMaterial(tc::MaterialEntity& material, const Value& properties) {
  const value::Table* table = properties.tablePointer();
  if (!table) return;
  for (const auto& [key, record] : *table) {
    const std::string* name = key.asString();
    if (!name || *name == "_ShaderName" || !material.hasParameter(*name)) continue;
    const value::Table* fields = record.tablePointer();
    const std::string* type = fields ? fields->get("type").asString() : nullptr;
    if (!type) continue;
    if (*type == "Float") {
      if (const std::optional<double> n = fields->get("data").asNumber())
        material.SetParameter(*name, Value(maths::vector1{static_cast<float>(*n)}));
    } else if (*type == "Vector") {
      if (const auto n = FourNumbers(fields->get("data"))) material.SetParameter(*name, Vector4Of(*n));
    } else if (*type == "Color") {
      if (const auto n = FourNumbers(fields->get("data")))
        material.SetParameter(*name, Value(maths::Color((*n)[0], (*n)[1], (*n)[2], (*n)[3])));
    } else if (*type == "Texture") {
      SetTexture(material, *name, record);
    }
  }
}

// Imports one image's settings and binds the image to the parameter. The early returns come before
// SetParameter, so a texture that cannot be imported leaves the parameter unchanged.
void ImportMatParam::SetTexture(tc::MaterialEntity& material, const std::string& name, const Value& record) {
  std::string missing;
  const std::optional<TextureSettings> settings = ReadTextureSettings(record, missing);
  if (!settings) {
    core::ERROR("ImportMatParam: the texture record of " + name + " has no \"" + missing + "\"; passed over");
    return;
  }
  // The unchecked uses of Path here and of ST at the end depend on ReadTextureSettings having
  // refused a record without them.
  const value::Table& fields = *record.tablePointer();
  const std::string given = *fields.get("Path").asString();
  const std::string image = Folder("root") + given;
  // The result serves as a yes-or-no test; the file is addressed by the folder plus the given
  // text. A refused path also skips the file lookup below, since confined is tested first.
  const std::optional<std::string> confined = ConfinedImagePath(given);
  if (!confined) {
    core::ERROR("ImportMatParam: the texture path '" + given +
                "' leaves the parameter file's folder; refused");
  }
  corelib::IFileSystem& files = runtime->Get<corelib::IFileSystem>();
  if (!confined || !files.isFileExist(image)) {
    core::ERROR("Failed copy From *****" + given);
    core::ERROR("Failed copy to   *****" + image);
    return;
  }
  CallTool("fileutility", "GetTextureMeta", {Value(image)});
  // Wrap and filter can be absent, and then go to the tool as empty Values.
  const auto number = [](const std::optional<int>& n) { return n ? value::Int(*n) : Value(); };
  const Value meta =
      CallTool("fileutility", "EditTextureMeta",
               {Value(image), value::Bool(settings->mipmaps), number(settings->wrap),
                number(settings->filter), value::Int(settings->anisotropy), value::Bool(settings->srgb)});
  // If EditTextureMeta failed, an empty Value is passed on here; the check that decides is whether
  // text comes back, and without it no texture is set.
  const Value relative = CallTool("fileutility", "ConverToRelativePath", {meta});
  const std::string* description = relative.asString();
  if (!description) return;
  auto texture = std::make_shared<tc::TextureEntity>();
  texture->PushMetadata(std::make_shared<tc::TextureDescribeFileMetadata>(*description));
  texture->SetJobType(tc::JT_SYNCHRONOUS);
  texture->CreateResource();
  material.SetParameter(name, Value(value::NativePtr(texture)));
  // For "_MainTex" the companion parameter is "_MainTex_ST"; it is written only when the material
  // has it.
  if (material.hasParameter(name + "_ST"))
    material.SetParameter(name + "_ST", Vector4Of(*FourNumbers(fields.get("ST"))));
}

void RegisterImportMatParam(runtime::Runtime& runtime) {
  runtime::Runtime* rt = &runtime;
  value::ClassPtr cls =
      core::DefineBehavior<ImportMatParam>(runtime.Get<value::ClassTable>(), "ImportMatParam");
  // Objects get their runtime here; without one _OnStart reads no scene and _GenerateMatfiles
  // returns at once.
  cls->setFactory([rt] {
    auto behaviour = std::make_shared<ImportMatParam>();
    behaviour->runtime = rt;
    behaviour->rawset(kPathMember, Value(""));
    return behaviour;
  });
  cls->rawset(editorscripts::kEditorTool, value::Bool(true));
  DescribeMembers(cls);
  DescribeOperations(cls);
  core::RegisterBehaviorFile(kImportMatParamPath,
                             [cls] { return Value(std::static_pointer_cast<value::Table>(cls)); });
}

}  // namespace glimmora::editor::assettools
