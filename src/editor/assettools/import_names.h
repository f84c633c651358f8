#pragma once
// The names and settings the material-parameter import (import_mat_param.h) reads from a scene path,
// a material path and a dump's parameter records.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "value/value.h"

namespace glimmora::editor::assettools {

// The folder the import's shader materials lie in.
inline constexpr const char* kEditorShaders3d = "comm:documents/editor_shaders/3d/";

// The scene folder of a scene path, up to the folder below "assets": the leftmost run of ASCII
// letters, digits, ":", "_" and "/" that holds "/assets/" + name + "/" (name: letters, digits,
// "_"), up to the end of the last such part ("D:/studio/demo/assets/scene_a/main.scene" ->
// "D:/studio/demo/assets/scene_a/"); none without such a part.
std::optional<std::string> ParseScenePath(std::string_view path);
// The leftmost run of ASCII letters, digits or "_" directly followed by ".mat", with that ".mat"
// ("mats/hair_01.mat" -> "hair_01.mat", "hair.material" -> "hair.mat"); none without one.
std::optional<std::string> ParseMaterialName(std::string_view path);
// Everything after the third "/"; none for a path with fewer.
std::optional<std::string> ParseTexturePath(std::string_view path);

// The engine material whose shader an exported shader takes (names compared exactly); a name the
// map lacks, or none, takes "cel_hair"'s.
std::string ShaderMaterialFor(const std::optional<std::string>& exportedShader);

// The settings a texture record hands the texture meta: none for a wrap or filter name that is not
// one of the three each.
struct TextureSettings {
  bool mipmaps = false;
  std::optional<int> wrap, filter;
  int anisotropy = 1;
  bool srgb = false;
};
// The settings of a texture record; none, with the missing or ill-typed key named in `missing`, when
// one of its required keys (Path, MipmapCount, WrapMode, FilterMode, AnisoLevel, GraphicsFormat,
// ST) is missing or of another kind.
std::optional<TextureSettings> ReadTextureSettings(const value::Value& record, std::string& missing);

// The four numbers of a list value (a record's `data` or `ST`); none unless it holds four numbers.
std::optional<std::array<float, 4>> FourNumbers(const value::Value& list);

// A record's relative image path as it may be used under the dump's folder: a relative path that
// stays inside it (no absolute path, no drive, no ".." that leaves it); none otherwise.
std::optional<std::string> ConfinedImagePath(std::string_view path);

}  // namespace glimmora::editor::assettools
