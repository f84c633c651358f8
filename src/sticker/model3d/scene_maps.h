#pragma once
// What a scene description gives one model: per sub-mesh key, the colour map that replaces the model
// folder's own, and the reflection record (the reflection map, its strength and, for materials with
// the extra lighting, the bump and emissive maps). Paths are full; the colour map may name a file
// that does not exist (the model element then keeps its own), the reflection map always exists.
#include <map>
#include <optional>
#include <string>

namespace glimmora::sticker::model3d {

struct SpecShader {
  std::string bump;
  std::string emissive;
};

struct ReflectionRecord {
  std::string tex;
  double value = 1.0;
  std::optional<SpecShader> specshader;
};

using SubMeshTextures = std::map<std::string, std::string>;
using SubMeshReflections = std::map<std::string, ReflectionRecord>;

struct SceneMaps {
  SubMeshTextures textures;
  SubMeshReflections reflections;
};

}  // namespace glimmora::sticker::model3d
