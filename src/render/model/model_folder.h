#pragma once
// The model folder: a folder with a config.json that names the mesh, skeleton, animation and
// texture files of a 3D model, in one of three layouts chosen by its `version` (2; 3 or 4, read
// alike; anything else or none: the first layout). Reading resolves every path against the folder
// (rootpath + "/" + path); choosing a mesh's material follows the folder's rules.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/tamrixcore/bounding_box.h"
#include "render/nodes/mesh_node.h"
#include "render/nodes/skeleton_node.h"

namespace glimmora::render {

inline constexpr int MT_OPAQUE = 0;
inline constexpr int MT_TRANSPARENT = 1;

struct ModelMeshEntry {
  std::string name;  // as written: the key of the mesh in the model
  std::string path;  // the mesh file, full
  int alphamode = MT_OPAQUE;
  std::optional<std::string> basecolor, normal, metallicroughness, reflection;  // full paths
  tamrixcore::BoundingBox box;
  // The first layout: the entry's own skeleton and key frames.
  std::optional<std::string> animation, skeleton;
  double framecount = 0;
  bool hasscale = false;
  std::optional<double> maxbonecnt;
  std::optional<OutlineDescription> outline;  // the entry's own, else the folder's
  bool isPbr() const { return metallicroughness.has_value(); }
};

struct ModelFolder {
  int version = 1;                                       // the layout: 1, 2, or 3 (for 3 and 4)
  bool hasSkeletonMember = false;                        // the config has a top-level `skeleton`
  std::optional<std::string> skeletonPath;               // set when a shared skeleton is to be made
  std::optional<AnimationInfo> animation;                // version 2
  std::optional<std::vector<AnimationInfo>> animations;  // versions 3 and 4
  bool hasScale = false;                                 // the shared skeleton's scale flag
  std::vector<ModelMeshEntry> meshes;
  std::optional<OutlineDescription> outline;
};

// Which members of a first-layout config hold mesh entries: every member that is a list (the model
// node's reading), or `meshes` alone (the sticker system's newer model element).
enum class FirstLayoutLists { Every, MeshesOnly };

// The most mesh entries a model folder may name (every entry loads its mesh file).
inline constexpr std::int64_t kMostModelMeshes = 256;

// Reads rootpath/config.json; none when the file is missing or not JSON (the JSON loader logs
// "json file:<path> not exist"), when an entry lacks its `material` or `boundingbox`, or when the
// config names more than kMostModelMeshes entries (logged).
std::optional<ModelFolder> ReadModelFolder(const std::string& rootpath,
                                           FirstLayoutLists lists = FirstLayoutLists::Every);

// Whether an entry is skinned: with its own animation in the first layout; with `maxbonecnt` in a
// config that has a `skeleton` member in the others.
bool IsSkinnedEntry(const ModelFolder& folder, const ModelMeshEntry& entry);
// The material of an entry, each rule over the one before: defmaterial (or the simple material),
// the metallic-roughness material, a skinning material by kind, scale flag, bone count and
// transparency, the reflection material.
std::string ChooseMaterial(const ModelFolder& folder, const ModelMeshEntry& entry,
                           const std::optional<std::string>& defmaterial);

}  // namespace glimmora::render
