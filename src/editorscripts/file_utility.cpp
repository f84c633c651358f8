/*
 * Lists, makes and copies files and edits texture meta files for the editor's scripts, within the
 * folders of the core file service. The operations that touch the disk first pass their paths
 * through Resolve, which turns a prefixed or full path into a normalised full one or refuses it.
 * Failures are answered with false, null or nullopt instead of an exception of the operation's
 * own, mostly after a logged error. GetParentDirectory and ConverToRelativePath work on the path
 * text alone.
 */
#include "editorscripts/file_utility.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "blueprint/utility/blue_utility.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"

namespace glimmora::editorscripts {
namespace fs = std::filesystem;

namespace {

// The lambda takes an unsigned char because tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Compares without regard to case and with the dot optional: "png", ".png" and "PNG" each match
// "a.Png". An empty entry stays empty and so matches files that have no extension.
bool Matches(const fs::path& file, const std::vector<std::string>& extensions) {
  if (extensions.empty()) return true;
  const std::string extension = Lower(file.extension().string());
  for (const std::string& wanted : extensions) {
    const std::string dotted = wanted.empty() || wanted.front() == '.' ? wanted : "." + wanted;
    if (Lower(dotted) == extension) return true;
  }
  return false;
}

// Compares whole path components, not text: seen from "/work/proj", "/work/proj/a" is "a" and
// passes, while "/work/proj2" is "../proj2" and fails. The folder itself gives "." and passes.
// Both paths must be normalised already, since a ".." further inside is not looked for.
bool Below(const fs::path& path, const fs::path& folder) {
  const fs::path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

value::TablePtr Listing(const fs::path& folder, bool recursive, const std::vector<std::string>& extensions) {
  std::error_code error;
  std::vector<fs::path> files, folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_directory(error))
      folders.push_back(entry.path());
    else if (entry.is_regular_file(error) && Matches(entry.path(), extensions))
      files.push_back(entry.path());
  }
  // A folder that cannot be opened gives an empty iteration with the error still set, which tells
  // it from a folder without files.
  if (error) return nullptr;
  // directory_iterator gives its entries in no specified order, so sorting keeps the listing the
  // same from call to call.
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  value::TablePtr listing = value::Table::Make();
  for (const fs::path& file : files) listing->push(value::Value(file.filename().string()));
  // The extension filter does not apply to folders: a sub-folder without matching files still
  // appears, with an empty listing. One that cannot be read is left out and the rest of the
  // listing stands.
  if (recursive)
    for (const fs::path& sub : folders)
      if (value::TablePtr inner = Listing(sub, true, extensions))
        listing->rawset(sub.filename().string(), value::Value(inner));
  return listing;
}

}  // namespace

// The slash is kept so that a file name can be appended directly, as AnchoredIncludes does with
// the folder SaveOneMat takes from here.
std::string FileUtility::GetParentDirectory(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash != std::string::npos) return path.substr(0, slash + 1);
  const std::string_view prefix = corelib::PathPrefixOf(path);
  return std::string(prefix);
}

std::optional<std::string> FileUtility::Resolve(const std::string& path) const {
  if (!corelib::PathPrefixOf(path).empty()) {
    std::optional<std::string> full = files_.PathAssembly(path);
    if (full) return fs::path(*full).lexically_normal().string();
    return std::nullopt;
  }
  // Normalising comes before the comparison, so "/work/proj/../x" is judged as "/work/x" and not
  // by its first components. A relative path without a prefix matches no root.
  const fs::path normal = fs::path(path).lexically_normal();
  for (std::string_view prefix : corelib::kPathPrefixes) {
    const std::string root = files_.GetRoot(prefix);
    if (!root.empty() && normal.is_absolute() && Below(normal, fs::path(root).lexically_normal()))
      return normal.string();
  }
  core::ERROR("fileutility: '" + path + "' lies under none of the editor's folders");
  return std::nullopt;
}

value::TablePtr FileUtility::GetFilesInDir(const std::string& folder, bool recursive,
                                           const std::vector<std::string>& extensions) const {
  const std::optional<std::string> full = Resolve(folder);
  if (!full) return nullptr;
  value::TablePtr listing = Listing(*full, recursive, extensions);
  if (!listing) core::ERROR("fileutility: the folder '" + folder + "' cannot be read");
  return listing;
}

bool FileUtility::MkDir(const std::string& folder) const {
  const std::optional<std::string> full = Resolve(folder);
  if (!full) return false;
  std::error_code error;
  fs::create_directories(*full, error);
  // Success is judged by the folder's presence, because create_directories also returns false when
  // the folder was there before.
  if (fs::is_directory(*full, error)) return true;
  core::ERROR("fileutility: the folder '" + folder + "' cannot be made");
  return false;
}

bool FileUtility::copy(const std::string& file, const std::string& folder) const {
  const std::optional<std::string> from = Resolve(file);
  const std::optional<std::string> into = Resolve(folder);
  if (!from || !into) return false;
  std::error_code error;
  if (!fs::is_regular_file(*from, error) || !fs::is_directory(*into, error)) {
    core::ERROR("fileutility: cannot copy '" + file + "' into '" + folder + "'");
    return false;
  }
  const fs::path target = fs::path(*into) / fs::path(*from).filename();
  // Copying a file into the folder it already lies in would make copy_file fail on identical
  // source and target, so it counts as done. When the target does not exist, equivalent answers
  // false and the copy goes on.
  if (fs::equivalent(*from, target, error)) return true;
  fs::copy_file(*from, target, fs::copy_options::overwrite_existing, error);
  if (!error) return true;
  core::ERROR("fileutility: cannot copy '" + file + "' into '" + folder + "': " + error.message());
  return false;
}

std::optional<std::string> FileUtility::GetTextureMeta(const std::string& image) const {
  // Resolve serves only as the check here; the lookup gets the path as the caller wrote it.
  if (!Resolve(image)) return std::nullopt;
  return blueprint::BlueUtility::GetTextureMeta(files_, image);
}

std::optional<std::string> FileUtility::EditTextureMeta(const std::string& image, bool mipmaps,
                                                        std::optional<int> wrap, std::optional<int> filter,
                                                        int anisotropy, bool srgb) const {
  if (!Resolve(image)) return std::nullopt;
  const std::optional<std::string> meta = blueprint::BlueUtility::GetTextureMetaCreated(files_, image);
  if (!meta) return std::nullopt;
  // The existing description is loaded and changed in place, so fields not set below are written
  // back with the values they had.
  value::TablePtr description = blueprint::BlueUtility::LoadMetaFile(files_, *meta).asTable();
  if (!description) {
    core::ERROR("fileutility: the texture meta file '" + *meta + "' cannot be read");
    return std::nullopt;
  }
  description->rawset("IsMipMap", value::Bool(mipmaps));
  // One wrap value serves both directions, and one filter value below serves both magnifying and
  // minifying.
  if (wrap) {
    description->rawset("SWrap", value::Int(*wrap));
    description->rawset("TWrap", value::Int(*wrap));
  }
  if (filter) {
    description->rawset("MagFilter", value::Int(*filter));
    description->rawset("MinFilter", value::Int(*filter));
  }
  // Values below 1 are raised to 1, so 0 is stored as 1.
  description->rawset("MaxAnisotropy", value::Int(std::max(1, anisotropy)));
  description->rawset("IsSRGB", value::Bool(srgb));
  const core::JsonSaveResult saved = core::SaveJsonObject(value::Value(description), *meta);
  if (!saved) {
    core::ERROR("fileutility: cannot write the texture meta file '" + *meta + "': " + saved.error);
    return std::nullopt;
  }
  return meta;
}

std::string FileUtility::ConverToRelativePath(const std::string& path) const {
  if (!corelib::PathPrefixOf(path).empty()) return path;
  const std::string root = files_.GetRoot("proj:");
  if (root.empty()) return path;
  const fs::path normal = fs::path(path).lexically_normal();
  const fs::path base = fs::path(root).lexically_normal();
  // With the project root at "/work/proj", "/work/proj/a/../b.png" becomes "proj:b.png"; a path
  // outside the root is returned as it came, not normalised.
  if (!Below(normal, base)) return path;
  return "proj:" + normal.lexically_relative(base).generic_string();
}

}  // namespace glimmora::editorscripts
