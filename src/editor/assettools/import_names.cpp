/*
 * Turns the strings and records of a material dump into values an importer can use: path pieces,
 * an engine material, texture settings and a confined image path. Input that doesn't fit yields an
 * empty optional, except that an unknown shader name falls back to a default material. The
 * functions work independently, save that the texture reader checks its list through the
 * four-number reader, and the only state kept is constant: a map and two patterns, built on first
 * use.
 */
#include "editor/assettools/import_names.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>

#include "platform/tamrixcore/engine_constants.h"
#include "value/table.h"

namespace glimmora::editor::assettools {
namespace {

// The match holds iterators into the caller's text; str(0) copies the matched characters, so the
// result outlives that text.
std::optional<std::string> FirstMatch(std::string_view text, const std::regex& pattern) {
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_search(text.begin(), text.end(), match, pattern)) return std::nullopt;
  return match.str(0);
}

// The four "_multichannel" names lead to materials without "_old", their plain counterparts to the
// "_old" ones. The "cel_hair" entry must stay, because ShaderMaterialFor dereferences it as its
// fallback without a check.
const std::map<std::string, std::string, std::less<>>& ShaderMap() {
  static const std::map<std::string, std::string, std::less<>> map{
      {"cel_hair", "cel_hair_old.material"},
      {"cel_cloth", "cel_cloth_old.material"},
      {"Cloth", "cel_cloth_old.material"},
      {"cel_metal", "cel_metal_old.material"},
      {"cel_cloth_part4", "cel_metal_old.material"},
      {"cel_transparentcloth", "cel_transparentcloth_old.material"},
      {"vtuber_body", "vtuber_body_old.material"},
      {"orvel_zelk_head", "orvel_zelk_head_old.material"},
      {"cel_hair_multichannel", "cel_hair.material"},
      {"cel_metal_multichannel", "cel_metal.material"},
      {"cel_transparentcloth_multichannel", "cel_transparentcloth.material"},
      {"Cloth_multichannel", "cel_cloth.material"},
      {"head", "orvel_zelk_head.material"},
      {"eye", "cel_eye.material"},
      {"cel_eyebrow", "cel_eyebrow.material"},
      {"cel_nose", "cel_nose.material"},
      {"cel_eyelashes", "cel_eyelashes.material"},
      {"cel_eyebottom", "cel_eyebottom.material"},
      {"cel_tongue", "cel_tongue.material"},
      {"ColorShader", "fur_smooth_edge.material"},
      {"cel_highlight", "cel_highlight_old.material"},
  };
  return map;
}

}  // namespace

std::optional<std::string> ParseScenePath(std::string_view path) {
  // The leading run is greedy, so the last "/assets/" part wins: "x/assets/a/assets/b/c" gives
  // "x/assets/a/assets/b/".
  static const std::regex pattern("[A-Za-z0-9:_/]*/assets/[A-Za-z0-9_]+/");
  return FirstMatch(path, pattern);
}

std::optional<std::string> ParseMaterialName(std::string_view path) {
  static const std::regex pattern("[A-Za-z0-9_]+\\.mat");
  return FirstMatch(path, pattern);
}

std::optional<std::string> ParseTexturePath(std::string_view path) {
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    // Each search starts just past the previous slash: in "a/b/c/d.png" `at` becomes 2, 4, 6,
    // leaving "d.png". A path ending at its third slash gives an empty string, not none.
    at = path.find('/', at);
    if (at == std::string_view::npos) return std::nullopt;
    ++at;
  }
  return std::string(path.substr(at));
}

std::string ShaderMaterialFor(const std::optional<std::string>& exportedShader) {
  const auto& map = ShaderMap();
  auto it = exportedShader ? map.find(*exportedShader) : map.end();
  if (it == map.end()) it = map.find("cel_hair");
  return std::string(kEditorShaders3d) + it->second;
}

std::optional<std::array<float, 4>> FourNumbers(const value::Value& list) {
  const value::Table* table = list.tablePointer();
  // Entries after the fourth are ignored; a shorter list is refused.
  if (!table || table->length() < 4) return std::nullopt;
  std::array<float, 4> numbers{};
  for (int i = 0; i < 4; ++i) {
    // Table positions count from 1, array indices from 0.
    const std::optional<double> n = table->at(i + 1).asNumber();
    if (!n) return std::nullopt;
    numbers[static_cast<std::size_t>(i)] = static_cast<float>(*n);
  }
  return numbers;
}

std::optional<TextureSettings> ReadTextureSettings(const value::Value& record, std::string& missing) {
  const value::Table* table = record.tablePointer();
  if (!table) {
    missing = "Path";
    return std::nullopt;
  }
  // Each key is present and of its kind.
  auto text = [&](const char* key) -> std::optional<std::string> {
    const value::Value v = table->get(key);
    if (const std::string* s = v.asString()) return *s;
    missing = key;
    return std::nullopt;
  };
  auto number = [&](const char* key) -> std::optional<double> {
    const std::optional<double> n = table->get(key).asNumber();
    if (!n) missing = key;
    return n;
  };
  // The checks stop at the first failure, so `missing` names the earliest bad key in this order.
  const std::optional<std::string> path = text("Path");
  if (!path) return std::nullopt;
  const std::optional<double> mips = number("MipmapCount");
  if (!mips) return std::nullopt;
  const std::optional<std::string> wrap = text("WrapMode");
  if (!wrap) return std::nullopt;
  const std::optional<std::string> filter = text("FilterMode");
  if (!filter) return std::nullopt;
  const std::optional<double> aniso = number("AnisoLevel");
  if (!aniso) return std::nullopt;
  const std::optional<std::string> format = text("GraphicsFormat");
  if (!format) return std::nullopt;
  // ST is only validated here; its numbers are not part of the returned settings.
  if (!FourNumbers(table->get("ST"))) {
    missing = "ST";
    return std::nullopt;
  }
  TextureSettings settings;
  settings.mipmaps = *mips > 1;
  // The names are compared exactly, and an unmatched one leaves the optional empty instead of
  // failing the record.
  if (*wrap == "Repeat") settings.wrap = tamrixcore::TW_REPEAT;
  if (*wrap == "Clamp") settings.wrap = tamrixcore::TW_CLAMP_TO_EDGE;
  if (*wrap == "Mirror") settings.wrap = tamrixcore::TW_MIRRORED_REPEAT;
  if (*filter == "Bilinear") settings.filter = tamrixcore::TF_LINEAR;
  if (*filter == "Point") settings.filter = tamrixcore::TF_NEAREST;
  if (*filter == "Trilinear") settings.filter = tamrixcore::TF_LINEAR_MIPMAP_LINEAR;
  // Clamping comes before the cast because converting a double outside int's range is undefined:
  // 1e12 becomes 2147483647. NaN and infinities give 1.
  settings.anisotropy =
      std::isfinite(*aniso) ? static_cast<int>(std::clamp(*aniso, -2147483648.0, 2147483647.0)) : 1;
  settings.srgb = format->find("SRGB") != std::string::npos;
  return settings;
}

std::optional<std::string> ConfinedImagePath(std::string_view path) {
  namespace fs = std::filesystem;
  // The empty test must come first, since front() needs a character. Refusing every colon rules
  // out drive prefixes on any platform.
  if (path.empty() || path.front() == '/' || path.front() == '\\' || path.find(':') != std::string_view::npos)
    return std::nullopt;
  const fs::path normal = fs::path(std::string(path)).lexically_normal();
  // Normalising folds inner "..": "a/../b.png" becomes "b.png" and passes, "a/../../b.png" becomes
  // "../b.png" and is refused.
  if (normal.empty() || normal.is_absolute() || *normal.begin() == "..") return std::nullopt;
  return std::string(path);
}

}  // namespace glimmora::editor::assettools
