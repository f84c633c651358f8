/*
 * Reads the engine's two JSON description files into a TextureFileMetadata or a RenderTargetFile.
 * Both readers start from ReadJson, which bounds the size and insists on an object, then fill a
 * result that already holds its defaults, so an absent key keeps its default. Names of enumeration
 * constants go through the tables below. The first value that does not fit is logged with the path
 * and gives up the whole file, so no half-filled result is returned.
 */
#include "platform/tamrixcore/description_files.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/mesh_resources.h"

namespace glimmora::tamrixcore {
namespace {

using Json = nlohmann::json;

// The largest description file read, in bytes.
constexpr std::uint64_t kMaxDescriptionBytes = std::uint64_t{16} << 20;

void Error(const std::string& text) {
  corelib::LogError(text);
}

// An empty result means the error is already logged, so callers just return.
std::optional<Json> ReadJson(const std::string& path, const char* what) {
  std::string error;
  const auto bytes = ReadResourceFile(path, kMaxDescriptionBytes, error, what);
  if (!bytes) {
    Error(std::string("cannot read the ") + what + " " + path + ": " + error);
    return std::nullopt;
  }
  // Without exceptions a syntax error comes back as a discarded value, tested on the next line
  // along with documents whose top level is an array or a plain value.
  Json json = Json::parse(bytes->begin(), bytes->end(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) {
    Error(std::string("the ") + what + " " + path + " is not a JSON object");
    return std::nullopt;
  }
  return json;
}

// An enumeration member by its constant's name; false (logged) for an unknown name or a non-text.
template <class E>
bool ReadEnum(const Json& json, const char* key, const std::map<std::string, E>& names, E& out,
              const std::string& path) {
  // A missing key counts as success and leaves out untouched, so the caller's default stands.
  auto it = json.find(key);
  if (it == json.end()) return true;
  if (it->is_string()) {
    auto name = names.find(it->get<std::string>());
    if (name != names.end()) {
      out = name->second;
      return true;
    }
  }
  Error(path + ": \"" + key + "\" is not one of the names it takes");
  return false;
}

// As in ReadEnum, a missing key leaves out alone; both elements are checked before out is written.
bool ReadPair(const Json& json, const char* key, maths::vector2& out, const std::string& path) {
  auto it = json.find(key);
  if (it == json.end()) return true;
  if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
  }
  Error(path + ": \"" + key + "\" is not a pair of numbers");
  return false;
}

// Only the two whole-texture kinds can be named; a cube face such as TT_TEXTURECUBE_TOP is
// refused.
const std::map<std::string, TextureType> kTypes = {{"TT_TEXTURE2D", TT_TEXTURE2D},
                                                   {"TT_TEXTURECUBE", TT_TEXTURECUBE}};
const std::map<std::string, TextureUsage> kUsages = {
    {"TU_STATIC", TU_STATIC}, {"TU_DYNAMIC", TU_DYNAMIC}, {"TU_READ", TU_READ}, {"TU_WRITE", TU_WRITE}};
// PF_YUV420P is not listed, as no texture holds it, so a file naming it is refused.
const std::map<std::string, PixelFormat> kFormats = {{"PF_AUTO", PF_AUTO},
                                                     {"PF_R8G8B8A8", PF_R8G8B8A8},
                                                     {"PF_R8G8B8", PF_R8G8B8},
                                                     {"PF_L8", PF_L8},
                                                     {"PF_R16G16B16A16F", PF_R16G16B16A16F},
                                                     {"PF_RG11B10FLOAT", PF_RG11B10FLOAT},
                                                     {"PF_DEPTH24_STENCIL8", PF_DEPTH24_STENCIL8}};
const std::map<std::string, TextureWrap> kWraps = {{"TW_REPEAT", TW_REPEAT},
                                                   {"TW_CLAMP_TO_EDGE", TW_CLAMP_TO_EDGE},
                                                   {"TW_MIRRORED_REPEAT", TW_MIRRORED_REPEAT},
                                                   {"TW_CLAMP_TO_BORDER", TW_CLAMP_TO_BORDER}};
const std::map<std::string, TextureFilter> kFilters = {{"TF_NEAREST", TF_NEAREST},
                                                       {"TF_LINEAR", TF_LINEAR},
                                                       {"TF_LINEAR_MIPMAP_LINEAR", TF_LINEAR_MIPMAP_LINEAR}};
const std::map<std::string, SwapTag> kSwaps = {{"ST_SWAP_UNIQUE", ST_SWAP_UNIQUE},
                                               {"ST_SWAP_A", ST_SWAP_A},
                                               {"ST_SWAP_B", ST_SWAP_B},
                                               {"ST_SWAP_C", ST_SWAP_C},
                                               {"ST_SWAP_D", ST_SWAP_D}};
const std::map<std::string, RenderTargetType> kTargetTypes = {
    {"RT_RENDER_TARGET_MAIN", RT_RENDER_TARGET_MAIN}, {"RT_RENDER_TARGET_2D", RT_RENDER_TARGET_2D}};

}  // namespace

std::shared_ptr<TextureFileMetadata> ReadTextureDescription(const std::string& path) {
  auto json = ReadJson(path, "texture description");
  if (!json) return nullptr;
  // The image is the description's path without ".meta".
  std::string image = path;
  constexpr std::string_view kSuffix = ".meta";
  // "a.png.meta" has 10 characters and loses the last 5, giving "a.png". A path that is nothing
  // but the suffix is kept, since cutting it would leave an empty image path.
  if (image.size() > kSuffix.size() && image.ends_with(kSuffix)) image.resize(image.size() - kSuffix.size());
  auto m = std::make_shared<TextureFileMetadata>(image);
  // Set before the keys are read, so that a filter given in the file wins.
  m->MinFilter = m->MagFilter = TF_NEAREST;
  // The chain stops at the first key that fails, so one bad file logs one error here.
  bool ok =
      ReadEnum(*json, "type", kTypes, m->Kind, path) && ReadEnum(*json, "usage", kUsages, m->Usage, path) &&
      ReadEnum(*json, "format", kFormats, m->Format, path) &&
      ReadEnum(*json, "wrapS", kWraps, m->WrapS, path) && ReadEnum(*json, "wrapT", kWraps, m->WrapT, path) &&
      ReadEnum(*json, "magFilter", kFilters, m->MagFilter, path) &&
      ReadEnum(*json, "minFilter", kFilters, m->MinFilter, path);
  if (auto it = json->find("mipmap"); ok && it != json->end()) {
    ok = it->is_boolean();
    if (ok)
      m->Mipmap = it->get<bool>();
    else
      Error(path + ": \"mipmap\" is not true or false");
  }
  return ok ? m : nullptr;
}

std::optional<RenderTargetFile> ReadRenderTargetFile(const std::string& path) {
  auto json = ReadJson(path, "render-target file");
  if (!json) return std::nullopt;
  RenderTargetFile file;
  bool ok = ReadEnum(*json, "type", kTargetTypes, file.type, path) &&
            ReadEnum(*json, "swap", kSwaps, file.swap, path) && ReadPair(*json, "size", file.size, path) &&
            ReadPair(*json, "scale", file.scale, path);
  if (!ok) return std::nullopt;
  const bool sized = file.size.x >= 1.0f && file.size.y >= 1.0f;
  const bool scaled = file.scale.x > 0.0f && file.scale.y > 0.0f;
  // Exactly one of the two must be usable. Size [512, 256] without a scale gives true and false
  // and passes; size [0.5, 0.5] alone gives false and false, and a usable size with a usable scale
  // gives true and true, so both of these are refused.
  if (sized == scaled) {
    Error(path + ": a render-target file gives either \"size\" or \"scale\"");
    return std::nullopt;
  }
  if (auto it = json->find("color"); it != json->end()) {
    if (!it->is_array() || it->size() > 2) {
      Error(path + ": \"color\" is a list of at most two pixel formats");
      return std::nullopt;
    }
    // Drops the default PF_R8G8B8A8 entry; an empty list therefore gives a target with no colour
    // attachment, while a file without the key keeps the default one.
    file.colors.clear();
    for (const auto& c : *it) {
      // end() also stands for an entry that is not text, so a single test refuses both cases.
      auto name = c.is_string() ? kFormats.find(c.get<std::string>()) : kFormats.end();
      if (name == kFormats.end()) {
        Error(path + ": \"color\" is a list of at most two pixel formats");
        return std::nullopt;
      }
      file.colors.push_back(name->second);
    }
  }
  if (auto it = json->find("depth"); it != json->end()) {
    if (!it->is_boolean()) {
      Error(path + ": \"depth\" is not true or false");
      return std::nullopt;
    }
    file.depth = it->get<bool>();
  }
  return file;
}

}  // namespace glimmora::tamrixcore
