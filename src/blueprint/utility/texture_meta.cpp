// BlueUtility: texture description files, cube-map descriptions and path conversion.
#include <array>

#include "blueprint/utility/blue_utility.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "value/text_form.h"

namespace glimmora::blueprint::BlueUtility {

namespace tx = tamrixcore;

namespace {

constexpr std::string_view kMetaSuffix = ".meta";

// Ties the face's part of the image file name to the texture type its metadata carries.
struct CubeFace {
  std::string_view name;
  tx::TextureType type;
};
// The faces in the order the cube-map faces are described.
constexpr std::array<CubeFace, 6> kFaces = {{{"posz", tx::TT_TEXTURECUBE_FRONT},
                                             {"negz", tx::TT_TEXTURECUBE_BACK},
                                             {"posy", tx::TT_TEXTURECUBE_TOP},
                                             {"negy", tx::TT_TEXTURECUBE_BOTTOM},
                                             {"negx", tx::TT_TEXTURECUBE_LEFT},
                                             {"posx", tx::TT_TEXTURECUBE_RIGHT}}};
// The face sizes of the seven mipmap levels of a convolved cube map.
constexpr std::array<std::string_view, 7> kLevelSizes = {"256x256", "128x128", "64x64", "32x32",
                                                         "16x16",   "8x8",     "4x4"};

// The suffix follows the whole file name, extension included, so "wall.png" is described by
// "wall.png.meta". There is no result when the path cannot be assembled; whether the file exists
// is left to the callers.
std::optional<std::string> MetaPathOf(corelib::IFileSystem& files, const std::string& imagePath) {
  std::optional<std::string> image = files.PathAssembly(imagePath);
  if (!image) return std::nullopt;
  return *image + std::string(kMetaSuffix);
}

// Describes an image that has no description file yet. The key spellings, "TextureUseage" among
// them, are part of the written file, so renaming one changes the format. TexturePath stays
// absolute when ConverToRelativePath finds no match.
value::TablePtr DefaultDescription(corelib::IFileSystem& files, const std::string& absoluteImage) {
  value::TablePtr d = value::Table::Make();
  d->rawset("Version", value::Int(1));
  d->rawset("TextureType", value::Int(2));
  d->rawset("TextureUseage", value::Int(0));
  d->rawset("PixelFormat", value::Int(-1));
  d->rawset("IsMipMap", value::Bool(false));
  d->rawset("MipMapLevel", value::Int(0));
  d->rawset("MaxAnisotropy", value::Int(1));
  d->rawset("SWrap", value::Int(1));
  d->rawset("TWrap", value::Int(1));
  d->rawset("MagFilter", value::Int(1));
  d->rawset("MinFilter", value::Int(1));
  d->rawset("IsKeepSource", value::Bool(false));
  d->rawset("TexturePath", value::Value(ConverToRelativePath(files, absoluteImage)));
  return d;
}

// Adds a slash only where one is needed: "sky" gives "sky/out_posz.tga", while "sky/" and "sky:"
// are joined directly. An empty folder leaves the bare name, as a leading slash would make it
// absolute.
std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/' || folder.back() == ':') return folder + name;
  return folder + "/" + name;
}

// Six entries, all at level 0, with names such as "out_posz.tga".
std::vector<tx::MetadataPtr> OneImagePerFace(const std::string& folder) {
  std::vector<tx::MetadataPtr> faces;
  for (const CubeFace& f : kFaces)
    faces.push_back(std::make_shared<tx::TextureFileMetadata>(
        f.type, 0, InFolder(folder, "out_" + std::string(f.name) + ".tga")));
  return faces;
}

// Gives 7 x 6 = 42 entries, level by level with the six faces inside each. Entry 14 is level 2,
// face "posy", named "out_posy_2_64x64.tga". The level is the index into kLevelSizes, so the order
// of that table matters.
std::vector<tx::MetadataPtr> SevenLevelsPerFace(const std::string& folder) {
  std::vector<tx::MetadataPtr> faces;
  for (int level = 0; level < static_cast<int>(kLevelSizes.size()); ++level)
    for (const CubeFace& f : kFaces) {
      const std::string name = "out_" + std::string(f.name) + "_" + std::to_string(level) + "_" +
                               std::string(kLevelSizes[static_cast<std::size_t>(level)]) + ".tga";
      faces.push_back(std::make_shared<tx::TextureFileMetadata>(f.type, level, InFolder(folder, name)));
    }
  return faces;
}

}  // namespace

// Only looks and never writes. An image path that cannot be assembled and a missing file give the
// same empty answer; GetTextureMetaCreated is the variant that writes a default.
std::optional<std::string> GetTextureMeta(corelib::IFileSystem& files, const std::string& imagePath) {
  std::optional<std::string> meta = MetaPathOf(files, imagePath);
  if (!meta || !files.isFileExist(*meta)) return std::nullopt;
  return meta;
}

// An existing description is returned as it is, without being read or overwritten, so edited
// settings survive. A path comes back only if the file was there or has just been saved.
std::optional<std::string> GetTextureMetaCreated(corelib::IFileSystem& files, const std::string& imagePath) {
  std::optional<std::string> meta = MetaPathOf(files, imagePath);
  if (!meta) return std::nullopt;
  if (files.isFileExist(*meta)) return meta;
  // Cutting off the suffix that MetaPathOf added recovers the assembled image path without a
  // second assembly.
  const std::string image = meta->substr(0, meta->size() - kMetaSuffix.size());
  core::JsonSaveResult saved = core::SaveJsonObject(value::Value(DefaultDescription(files, image)), *meta);
  if (!saved) {
    core::ERROR("cannot write the texture description " + *meta + ": " + saved.error);
    return std::nullopt;
  }
  return meta;
}

value::Value ReadFileInfo(const std::string& path) {
  return core::LoadJsonFile(path);
}

// Expects the path of the description file itself, while GetMetaData takes the image path and adds
// the suffix. The existence test lets a missing file be reported by name and yields an empty
// value.
value::Value LoadMetaFile(corelib::IFileSystem& files, const std::string& metaPath) {
  if (!files.isFileExist(metaPath)) {
    core::ERROR("LoadMetaFile " + metaPath + " not exists");
    return {};
  }
  return ReadFileInfo(metaPath);
}

// An image path that cannot be assembled gives an empty value silently; a missing description file
// is logged by LoadMetaFile.
value::Value GetMetaData(corelib::IFileSystem& files, const std::string& path) {
  std::optional<std::string> meta = MetaPathOf(files, path);
  return meta ? LoadMetaFile(files, *meta) : value::Value();
}

// No result means the image has no usable cube-map description: none could be loaded, its fileType
// is not "CubemapSource", or its convolveType is unsupported. DescribeCube depends on this to tell
// failure from a list of faces.
std::optional<std::vector<tx::MetadataPtr>> CreateCubemapMeta(corelib::IFileSystem& files,
                                                              const std::string& path) {
  value::TablePtr description = GetMetaData(files, path).asTable();
  if (!description) return std::nullopt;
  const value::Value fileType = description->get("fileType");
  if (!fileType.isString() || *fileType.asString() != "CubemapSource") return std::nullopt;
  const std::string folder = value::ToText(description->get("targetPath"));
  const value::Value convolve = description->get("convolveType");
  // asInteger gives an optional, and an empty one equals neither 0 nor 1. A missing or non-integer
  // convolveType therefore ends in the error below instead of passing for 0.
  if (convolve.asInteger() == 0) return OneImagePerFace(folder);
  if (convolve.asInteger() == 1) return SevenLevelsPerFace(folder);
  core::ERROR("unsupported convolveType: " + value::ToText(convolve));
  return std::nullopt;
}

// Swaps the folder that the prefix stands for with the prefix itself. If "Res:/" assembles to
// "/work/res/", then "/work/res/a.png" becomes "Res:/a.png". A path that does not contain the
// folder is returned unchanged.
std::string ConverToRelativePath(corelib::IFileSystem& files, const std::string& absolutePath,
                                 std::string_view prefix) {
  std::optional<std::string> folder = files.PathAssembly(prefix);
  // An empty folder has to be ruled out, because find would match it at position 0 and the prefix
  // would be put before any path.
  if (!folder || folder->empty()) return absolutePath;
  const std::size_t at = absolutePath.find(*folder);
  if (at == std::string::npos) return absolutePath;
  return std::string(prefix) + absolutePath.substr(at + folder->size());
}

}  // namespace glimmora::blueprint::BlueUtility
