#pragma once
// modeltool (module "assets/script/emoji/modeltool"): the desktop tool that prepares the avatar
// assets, an entry table a test host loads by name (`glimmora render --entry modeltool`). Every
// operation runs synchronously on the script thread, keeps nothing between calls, reports results and
// problems through the log and raises nothing to its caller; an operation without a result answers
// true (done) to the host. Folder paths handed between operations
// end with "/"; prefixed folders ("test:", "docs:", ...) are resolved after a "/" is appended.
//
//   Initialize()                        the debug hook _COROUTINES_ON, then ExportMeshToObjs over the
//                                       six mesh folders of the settings (none set: logged, nothing);
//   ExportMeshToObjs(folder)            beside every ".mesh" file of the folder its OBJ, the file's
//                                       full name + ".obj";
//   ExportModels(folder, separateMesh)  every ".fbx" or ".obj" model N of R: converted into
//                                       R + "orvel/N/", model entries and data into R + "mesh/N/",
//                                       OBJs and "mesh_list.json" into R + "obj/N/";
//   ExportFaceBs(name)                  the face model "test:" + name + "/" + name + ".fbx": converted
//                                       into "orvel/", its blendshape OBJs and its per-mesh entries
//                                       into "tolmiran/";
//   ExportFbx(model, textures, result)  one conversion;
//   ExportBlendshapeObjs(converted, result, constraint)   per morph model i, i + "/base.obj" and
//                                       i + "/" + kind + "/" + shape + ".obj" (constraint unused);
//   ExportMeshToObj(N, converted, textures, meshResult, objResult, config, separateMesh)   true;
//   SendImages(folder)                  the identity weights of every ".jpg" photo from the cartoon
//                                       service into R + "result.json"; false without a web client;
//   ShowResourceUsage(root)             the resource audit (resource_audit.h).
#include <array>
#include <optional>
#include <string>

#include "feature/page_entry.h"
#include "platform/fbxtool/fbx_tool.h"
#include "render/render_fwd.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::editor::modeltool {

inline constexpr const char* kModelTool = "modeltool";
inline constexpr const char* kModelToolModule = "assets/script/emoji/modeltool";
inline constexpr const char* kWebConfiguration = "test:cartoon/cartoon_load.json";
inline constexpr const char* kLoadFailed = "Faile to load mesh: ";

struct ModelToolSettings {
  // The "data/" folders of the cartoon avatar's parts that Initialize exports, in order: the female
  // model's left eye, right eye and head group, then the male model's; empty ones are passed over.
  std::array<std::string, 6> meshFolders;
};

class ModelTool : public feature::PageEntry {
 public:
  explicit ModelTool(runtime::Runtime& runtime, ModelToolSettings settings = {});

  void Initialize();
  void ExportMeshToObjs(const std::string& folder);
  void ExportModels(const std::string& folder, bool separateMesh);
  void ExportFaceBs(const std::string& name);
  void ExportFbx(const std::string& modelFile, const std::string& textureFolder,
                 const std::string& resultFolder);
  void ExportBlendshapeObjs(const std::string& converted, const std::string& result,
                            const std::string& constraint);
  bool ExportMeshToObj(const std::string& name, const std::string& converted, const std::string& textures,
                       const std::string& meshResult, const std::string& objResult,
                       const value::Value& config, bool separateMesh);
  bool SendImages(const std::string& folder);
  void ShowResourceUsage(const std::string& root);

  ModelToolSettings settings;

 private:
  // The folder + "/" resolved, ending in "/"; nothing (logged) when it cannot be resolved.
  std::optional<std::string> Resolve(const std::string& folder) const;
  // The export configuration of R, or nothing after the loader's error (or one naming the missing
  // `default`).
  std::optional<value::Value> ExportConfiguration(const std::string& root);
  // A mesh node loaded from the path, or null after "Faile to load mesh: " + path.
  std::shared_ptr<render::MeshNode> LoadMesh(const std::string& path) const;

  runtime::Runtime& runtime_;
  fbxtool::FbxTool converter_;
};

}  // namespace glimmora::editor::modeltool
