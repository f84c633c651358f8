#pragma once
// metascene: the reader of a package's scene description (a ".metascene" JSON file listing the
// scene's objects as a tree under `gameobject`, with their mesh renderers and material maps). The 3D
// model managers ask it, per top-level object name, for the colour maps and reflection records of
// that object's sub-meshes (scene_maps.h), which the model elements prefer to their own textures.
//
// ParseConfig3 walks the objects depth-first from the second one on (the first is the scene root and
// is never visited): each object not taken by an earlier entry starts an entry under its name and
// collects its own renderer and those of its descendants that no earlier entry took. Files the
// description names lie in the folder "_metascene" of the package folder, whatever folder the
// description itself came from; a name that would lead out of the package folder is refused (logged).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sticker/headtarget/parse_parameters.h"
#include "sticker/model3d/scene_maps.h"
#include "value/value.h"

namespace glimmora::corelib {
class IFileSystem;
}

namespace glimmora::sticker::model3d {

// The shader ids that mark a material with the extra lighting (emissive and bump maps over the
// reflection): the opaque and the transparent variant of the lit diffuse-specular-bump-environment
// shader.
inline constexpr std::string_view kExtraLightingOpaqueShader = "glimmora/diff_specular_bump_env_opaque";
inline constexpr std::string_view kExtraLightingTransparentShader =
    "glimmora/diff_specular_bump_env_transparent";

class metascene {
 public:
  // Reads and checks the files it names through the file service given.
  explicit metascene(corelib::IFileSystem& files) : files_(&files) {}

  // Builds the maps of every top-level object; false (logged) without a description or without its
  // `gameobject` list. The names are the model entries' names; they do not limit what is read.
  bool ParseConfig3(const value::Value& description, const ParseParameters& parameters,
                    const std::vector<std::string>& names);
  // The maps recorded under the name; none for an unknown name or before a successful parse.
  std::optional<SceneMaps> GetSubMeshAndTex(std::string_view name) const;

  value::Value config;

 private:
  void Visit(const value::Table& objects, std::size_t index, SceneMaps& into);
  void ReadRenderer(const value::Table& object, SceneMaps& into) const;
  std::optional<std::string> SceneFile(const value::Value& name) const;

  corelib::IFileSystem* files_;
  std::string folder_;
  std::vector<bool> visited_;
  std::optional<std::map<std::string, SceneMaps, std::less<>>> models_;
};

}  // namespace glimmora::sticker::model3d
