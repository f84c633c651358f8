#pragma once
// The plan of a model folder as a sticker model element loads it: which meshes it takes, and per
// mesh the material, the textures by slot in the order they are handed over, and the reflection
// factor. Planning reads files but makes no engine object, so the rules are tested without drawing.
//
// The two elements read the folder alike but for these points (Newer: modelnode3New, Older:
// modelnode3Old):
// - a first-layout config: Newer reads its `meshes`, Older every top-level list;
// - the skinned materials: Newer always takes the transparent variant "_t", Older only for a mesh
//   material with `alphamode` 1;
// - reflection: Newer takes the scene description's record for a sub-mesh whatever the material
//   says, Older only for a material that names a `reflectiontexture`;
// - the extra lighting (a reflection record with bump and emissive maps): Newer only.
// Both skip, for the first two layouts, every mesh whose sub-mesh name the texture map does not list
// (no texture map: none is skipped), and prefer the map's colour map when its file exists.
#include <optional>
#include <string>
#include <vector>

#include "platform/corelib/file_system_fwd.h"
#include "platform/tamrixcore/engine_constants.h"
#include "render/model/model_folder.h"
#include "sticker/model3d/scene_maps.h"
#include "value/table.h"

namespace glimmora::sticker::model3d {

enum class ModelFlavour { Newer, Older };

struct TextureUse {
  std::string slot;  // the material slot, e.g. "TEXTURE_DIFFUSE"
  std::string path;
  tamrixcore::TextureWrap wrap = tamrixcore::TW_REPEAT;
  bool operator==(const TextureUse&) const = default;
};

struct MeshPlan {
  std::size_t entry = 0;  // index into ModelPlan::folder.meshes
  std::string subMesh;
  std::string material;
  std::vector<TextureUse> textures;
  std::optional<double> reflectionFactor;  // with a reflection map: UNIFORM_REFFACTOR
  bool skinnedMaterial = false;
  value::TablePtr transform;  // the third layout's `transform` of the mesh
};

struct ModelPlan {
  render::ModelFolder folder;
  std::optional<int> version;  // what the element records: 2, 3 (for 3 and 4) or the file's own
  bool makesSkeleton = false;
  bool hasAnimation = false;
  double frameCount = 0;  // of the shared skeleton's (first) animation
  std::vector<MeshPlan> meshes;
};

// The sub-mesh name of a mesh path "./data/<name>.mesh": the path without its first seven and last
// five characters (empty for a shorter path).
std::string SubMeshName(const std::string& meshPath);

// The plan of rootpath/config.json; none when the config cannot be read, or (logged) when a package
// folder is given and a file the config names lies outside it. A texture the map names is taken
// when it exists among the files given.
std::optional<ModelPlan> PlanModel(const corelib::IFileSystem& files, const std::string& rootpath,
                                   ModelFlavour flavour, const std::optional<SubMeshTextures>& textures,
                                   const std::optional<SubMeshReflections>& reflections,
                                   const std::optional<std::string>& defmaterial,
                                   const std::optional<std::string>& packageFolder = std::nullopt);

}  // namespace glimmora::sticker::model3d
