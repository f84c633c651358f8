/*
 * Converts model files into engine meshes, OBJ files and model JSON, and offers the operations to
 * a host by name. ExportModels and ExportFaceBs are the full runs: they resolve the folder, read
 * its export configuration, let ExportFbx write a converted folder, and then work from the
 * config.json in that folder. Conversion must therefore come before ExportMeshToObj and
 * ExportBlendshapeObjs. Most failures are logged and end just the mesh, model or run concerned,
 * without an exception from here.
 */
#include "editor/modeltool/model_tool.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "avatar/cartoon/web.h"
#include "avatar/emoji/emoji_utility.h"
#include "core/debug/orvel_debug.h"
#include "core/global_flags.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "editor/modeltool/folders.h"
#include "editor/modeltool/model_entry.h"
#include "editor/modeltool/names.h"
#include "editor/modeltool/obj_file.h"
#include "editor/modeltool/resource_audit.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "render/nodes/mesh_node.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::editor::modeltool {
namespace {

// What the operations without a result answer the host: true, "done" (a test host counts an empty
// answer of Initialize or an --exec as false).
value::Values Done() {
  return value::Values{value::Bool(true)};
}

// The entries table is put in as it is, not copied, so the caller must not go on filling it for
// another file.
value::Value ModelJson(const value::TablePtr& entries) {
  value::TablePtr model = value::Table::Make();
  model->rawset("models", value::Value(entries));
  return value::Value(model);
}

// The mesh's positions and triangle list as the engine holds them.
struct Geometry {
  std::vector<maths::vector3> positions;
  std::optional<std::vector<std::uint32_t>> indices;
};

// A node without a vertex stream gives no positions, and one without an index stream leaves
// `indices` unset, so callers need no null checks of their own.
Geometry GeometryOf(const render::MeshNode& node) {
  Geometry g;
  if (const tamrixcore::VertexStreamPtr vertices = node.GetVertexStream())
    g.positions = vertices->GetVertexData().value_or(std::vector<maths::vector3>{});
  if (const tamrixcore::IndicesStreamPtr indices = node.GetIndexStream())
    g.indices = indices->GetIndicesData();
  return g;
}

}  // namespace

// The bound functions capture `this`, so they are valid only while the tool lives at the same
// address.
ModelTool::ModelTool(runtime::Runtime& runtime, ModelToolSettings toolSettings)
    : PageEntry(kModelTool), settings(std::move(toolSettings)), runtime_(runtime) {
  Bind("Initialize", [this](const value::Values&) {
    Initialize();
    return Done();
  });
  using Text = const std::string&;
  Bind("ExportMeshToObjs", [this](Text folder) {
    ExportMeshToObjs(folder);
    return Done();
  });
  Bind("ExportModels", [this](Text folder, bool separateMesh) {
    ExportModels(folder, separateMesh);
    return Done();
  });
  Bind("ExportFaceBs", [this](Text folder) {
    ExportFaceBs(folder);
    return Done();
  });
  Bind("ExportFbx", [this](Text modelFile, Text textureFolder, Text resultFolder) {
    ExportFbx(modelFile, textureFolder, resultFolder);
    return Done();
  });
  Bind("ExportBlendshapeObjs", [this](Text converted, Text result, Text constraint) {
    ExportBlendshapeObjs(converted, result, constraint);
    return Done();
  });
  Bind("ExportMeshToObj", [this](Text name, Text converted, Text textures, Text meshResult, Text objResult,
                                 const value::Value& config, bool separateMesh) {
    return value::Values{
        value::Bool(ExportMeshToObj(name, converted, textures, meshResult, objResult, config, separateMesh))};
  });
  // The host gets the real outcome here: false for an unresolved folder or a web client that does
  // not start. Operations that answer Done() report true even after a logged failure.
  Bind("SendImages", [this](Text folder) { return value::Values{value::Bool(SendImages(folder))}; });
  Bind("ShowResourceUsage", [this](Text folder) {
    ShowResourceUsage(folder);
    return Done();
  });
}

// Callers append file names directly to the result, so it must end in "/": "C:/work" is returned
// as "C:/work/". An empty path counts as a failure, since names appended to it would point into
// the working directory.
std::optional<std::string> ModelTool::Resolve(const std::string& folder) const {
  std::optional<std::string> path = runtime_.Get<corelib::IFileSystem>().PathAssembly(folder + "/");
  if (!path || path->empty()) {
    core::ERROR("modeltool: the folder " + folder + " cannot be resolved");
    return std::nullopt;
  }
  if (path->back() != '/') *path += '/';
  return path;
}

// Gives a configuration only when `default` is a table, the template ModelEntryOf copies for every
// entry. An absent configuration ends the run without a message from here.
std::optional<value::Value> ModelTool::ExportConfiguration(const std::string& root) {
  value::Value config = runtime_.Get<core::OrvelJson>().LaodJsonFile(root + "config.json");
  if (config.isAbsent()) return std::nullopt;
  if (!FieldOf(config, "default").asTable()) {
    core::ERROR("modeltool: the export configuration " + root + "config.json has no `default`");
    return std::nullopt;
  }
  return config;
}

// A null result means the failure is already logged; callers just skip the mesh.
std::shared_ptr<render::MeshNode> ModelTool::LoadMesh(const std::string& path) const {
  auto node = std::make_shared<render::MeshNode>();
  if (!node->CreateResource(path, kMeshMaterial, {}, {}, 0, 0, tamrixcore::MU_DYNAMIC, std::nullopt)) {
    core::LOG(kLoadFailed + path);
    return nullptr;
  }
  return node;
}

void ModelTool::Initialize() {
  core::OrvelDebug::Load({core::Flags().On(core::Platform::Windows), core::Flags().On(core::Platform::MacOS)})
      .CoroutinesOn();
  // Tells whether a folder was named, not whether a mesh was found: a named folder without meshes
  // gives no message.
  bool any = false;
  for (const std::string& folder : settings.meshFolders) {
    if (folder.empty()) continue;
    any = true;
    ExportMeshToObjs(folder);
  }
  if (!any) core::LOG("modeltool: no mesh folders are set for Initialize; nothing exported");
}

// The folder is used unresolved and must end in "/", as it is joined directly to the entry name.
// The OBJ lands beside its source, "head.mesh" giving "head.mesh.obj".
void ModelTool::ExportMeshToObjs(const std::string& folder) {
  for (const std::string& entry : ListFolder(folder)) {
    if (Extension(entry) != ".mesh") continue;
    if (const std::shared_ptr<render::MeshNode> mesh = LoadMesh(folder + entry)) {
      const Geometry g = GeometryOf(*mesh);
      SaveObj(folder + entry + ".obj", g.positions, g.indices);
    }
  }
}

// The configuration is checked before the first folder is made, so a refused run leaves the disk
// unchanged. With N as "head", the converter writes to orvel/head/, whose content then feeds
// mesh/head/ and obj/head/.
void ModelTool::ExportModels(const std::string& folder, bool separateMesh) {
  const std::optional<std::string> root = Resolve(folder);
  if (!root) return;
  const std::string& R = *root;
  // Serves twice: as the converter's texture path and as the source of the textures copied beside
  // the meshes.
  const std::string T = R + "tex/";
  const std::optional<value::Value> config = ExportConfiguration(R);
  if (!config) return;
  for (const char* out : {"orvel/", "mesh/", "obj/"}) MakeFolder(R + out);
  for (const std::string& entry : ListFolder(R)) {
    const std::string extension = Extension(entry);
    if (extension != ".fbx" && extension != ".obj") continue;
    if (!IsFile(R + entry)) continue;  // a folder named like a model
    const std::string N = FileNameOf(entry, extension);
    MakeFolder(R + "orvel/" + N + "/");
    ExportFbx(R + entry, T, R + "orvel/" + N + "/");
    MakeFolder(R + "mesh/" + N + "/");
    MakeFolder(R + "obj/" + N + "/");
    ExportMeshToObj(N, R + "orvel/" + N + "/", T, R + "mesh/" + N + "/", R + "obj/" + N + "/", *config,
                    separateMesh);
  }
}

// Works on one model in a "test:" folder, with textures taken from the folder itself. Meshes and
// OBJ files share tolmiran/, and separateMesh is true, so every mesh gets its own subfolder next
// to the numbered blendshape folders.
void ModelTool::ExportFaceBs(const std::string& name) {
  const std::optional<std::string> root = Resolve("test:" + name);
  if (!root) return;
  const std::string& R = *root;
  const std::optional<value::Value> config = ExportConfiguration(R);
  if (!config) return;
  MakeFolder(R + "orvel/");
  ExportFbx(R + name + ".fbx", R, R + "orvel/");
  ExportBlendshapeObjs(R + "orvel/", R + "tolmiran/", R + "constraint.json");
  ExportMeshToObj(name, R + "orvel/", R, R + "tolmiran/", R + "tolmiran/", *config, true);
}

// A failed conversion is only logged and the caller goes on, working with whatever the result
// folder holds.
void ModelTool::ExportFbx(const std::string& modelFile, const std::string& textureFolder,
                          const std::string& resultFolder) {
  const fbxtool::ConvertResult result = converter_.Convert({.input = modelFile,
                                                            .output = resultFolder,
                                                            .texPath = textureFolder,
                                                            .scale = 0,
                                                            .pos = 0,
                                                            .rot = 0,
                                                            .forceMat = true,
                                                            .compress = false});
  if (!result.ok) core::ERROR("modeltool: " + result.error);
}

// Two configurations meet here: `config` is the export configuration, while the config.json in
// `converted` lists the meshes. The answer is true on every path, also when nothing is exported.
// Without a `meshes` table it returns before mesh_list.json is written.
bool ModelTool::ExportMeshToObj(const std::string& name, const std::string& converted,
                                const std::string& textures, const std::string& meshResult,
                                const std::string& objResult, const value::Value& config, bool separateMesh) {
  core::OrvelJson& json = runtime_.Get<core::OrvelJson>();
  const value::TablePtr meshes = FieldOf(json.LaodJsonFile(converted + "config.json"), "meshes").asTable();
  if (!meshes) return true;
  if (!FieldOf(config, "default").asTable()) {
    core::ERROR("modeltool: the export configuration of " + name + " has no `default`; nothing exported");
    return true;
  }
  value::TablePtr entries = value::Table::Make();
  value::TablePtr names = value::Table::Make();
  for (std::int64_t k = 1; k <= meshes->length(); ++k) {
    const value::Value mesh = meshes->at(k);
    const std::string* meshName = FieldOf(mesh, "name").asString();
    if (!meshName) {
      core::ERROR("modeltool: mesh " + std::to_string(k) + " of " + converted + "config.json has no `name`");
      continue;
    }
    const std::string meshPath = MeshPathOf(*meshName);
    const std::string m = MeshNameOf(meshPath);
    const MeshTextures meshTextures = TexturesOf(config, m, mesh);
    // With meshResult "out/" and a mesh "eye", separate output goes to "out/eye/eye.json" and
    // "out/eye/data"; otherwise all meshes share "out/data" and one JSON file.
    const std::string MD = separateMesh ? meshResult + m + "/" : meshResult;
    if (separateMesh) MakeFolder(MD);
    MakeFolder(MD + "data");
    // A mesh that fails to load loses its OBJ and copied files, but still gets its model entry and
    // its place in the name list.
    if (const std::shared_ptr<render::MeshNode> node = LoadMesh(converted + meshPath)) {
      const Geometry g = GeometryOf(*node);
      SaveObj(objResult + m + ".obj", g.positions, g.indices);
      CopyInto(converted + meshPath, MD + "data");
      for (const std::string& file : TextureFilesOf(config, meshTextures))
        CopyInto(textures + file, MD + "data");
    }
    entries->push(ModelEntryOf(config, meshPath, m, meshTextures));
    if (separateMesh) {
      json.SaveJsonObject(ModelJson(entries), MD + m + ".json");
      // A new table keeps the next mesh's file from repeating this entry.
      entries = value::Table::Make();
    }
    names->push(value::Value(m));
  }
  if (!separateMesh) json.SaveJsonObject(ModelJson(entries), meshResult + name + ".json");
  json.SaveJsonObject(value::Value(names), objResult + "mesh_list.json");
  return true;
}

void ModelTool::ExportBlendshapeObjs(const std::string& converted, const std::string& result,
                                     const std::string& /*constraint*/) {
  core::OrvelJson& json = runtime_.Get<core::OrvelJson>();
  const value::TablePtr morpher = FieldOf(json.LaodJsonFile(converted + "config.json"), "morpher").asTable();
  // Only the first morpher is read; without one, or without its `modellist`, nothing is created.
  const value::TablePtr models =
      morpher && morpher->length() > 0 ? FieldOf(morpher->at(1), "modellist").asTable() : nullptr;
  if (!models) return;
  MakeFolder(result);
  for (std::int64_t i = 1; i <= models->length(); ++i) {
    // The path is rewritten below, so the change is made on a copy and the loaded configuration
    // keeps its own.
    const value::Value entry = DeepCopy(models->at(i));
    const std::string* rawPath = FieldOf(entry, "path").asString();
    const std::string path = rawPath ? RemoveAll(*rawPath, "./") : std::string();
    if (const value::TablePtr record = entry.asTable()) record->rawset("path", value::Value(path));
    const std::shared_ptr<render::MeshNode> mesh = LoadMesh(converted + path);
    if (!mesh) continue;
    const std::optional<avatar::emoji::MorpherComponent> morph =
        avatar::emoji::emojiUtility::CreateMorpherComponent(json, entry, *mesh, converted);
    if (!morph) continue;
    const Geometry base = GeometryOf(*mesh);
    // The number is the model's place in the list, so a skipped second model leaves folders 1 and
    // 3.
    const std::string folder = result + std::to_string(i) + "/";
    MakeFolder(folder);
    SaveObj(folder + "base.obj", base.positions, base.indices);
    for (int kind : {kExpression, kIdentity, kOther}) MakeFolder(folder + std::string(KindName(kind)) + "/");
    const value::TablePtr groups = FieldOf(entry, "group").asTable();
    for (int g = 0; g < morph->model.GetNumberOfGroup(); ++g) {
      // Groups and channels count from 0 in the morph model and from 1 in the tables: group 0
      // reads at(1). A missing name is passed on as empty text.
      const value::TablePtr channels = groups ? FieldOf(groups->at(g + 1), "channels").asTable() : nullptr;
      for (int c = 0; c < morph->model.GetNumberOfChannel(g); ++c) {
        const std::string* channelName = channels ? FieldOf(channels->at(c + 1), "name").asString() : nullptr;
        const Blendshape shape = FindBlendshapeName(channelName ? *channelName : std::string());
        std::vector<maths::vector3> positions = morph->model.GetChannelVertices(g, c, 0);
        // Channel vertices are offsets from the base mesh: a base x of 1.0 and an offset of 0.25
        // give 1.25. The double bound keeps the loop inside both lists when their lengths differ.
        for (std::size_t k = 0; k < positions.size() && k < base.positions.size(); ++k)
          positions[k] += base.positions[k];
        SaveObj(folder + std::string(KindName(shape.kind)) + "/" + shape.shape + ".obj", positions,
                base.indices);
      }
    }
  }
}

// The web client must start before the folder is listed. From then on result.json is written and
// the answer is true, even when no image succeeded.
bool ModelTool::SendImages(const std::string& folder) {
  const std::optional<std::string> root = Resolve(folder);
  if (!root) return false;
  const std::string& R = *root;
  core::OrvelJson& json = runtime_.Get<core::OrvelJson>();
  const value::Value web = json.LaodJsonFile(kWebConfiguration);
  avatar::cartoon::Web client(runtime_);
  if (web.isAbsent() || !client.Initialize(FieldOf(web, "host"), FieldOf(web, "port"))) {
    core::LOG("failed to init web");
    return false;
  }
  value::TablePtr weights = value::Table::Make();
  for (const std::string& entry : ListFolder(R)) {
    if (Extension(entry) != ".jpg") continue;
    const avatar::cartoon::SendResult answer = client.SendImage(R + entry);
    core::LOG("finished requesting image " + entry);
    // A failed image is left out of the weights, while the log line above appears either way. The
    // key is the file name without ".jpg".
    if (answer.ok) weights->rawset(FileNameOf(entry, ".jpg"), FieldOf(answer.result, "id_weights"));
  }
  value::TablePtr file = value::Table::Make();
  file->rawset("weights", value::Value(weights));
  json.SaveJsonObject(value::Value(file), R + "result.json");
  return true;
}

// An unresolved root is logged by Resolve, and no audit is made.
void ModelTool::ShowResourceUsage(const std::string& root) {
  if (const std::optional<std::string> R = Resolve(root)) AuditResources(runtime_.Get<core::OrvelJson>(), *R);
}

}  // namespace glimmora::editor::modeltool
