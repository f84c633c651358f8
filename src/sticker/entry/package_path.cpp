/*
 * Cuts config paths by plain character search and resolves package files through the file service.
 * The folder that SplitConfigPath returns, prefix included, has the form PackageFile takes;
 * neither stripextension nor SplitConfigPath touches the disk.
 */
#include "sticker/entry/package_path.h"

#include <cctype>

#include "platform/corelib/file_system.h"

namespace glimmora::sticker {

std::string stripextension(std::string_view filename) {
  const std::size_t dot = filename.rfind('.');
  // "a.b.png" gives "a.b", while ".png" and "name." come back whole.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == filename.size()) return std::string(filename);
  for (std::size_t i = dot + 1; i < filename.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(filename[i]))) return std::string(filename);
  return std::string(filename.substr(0, dot));
}

PackagePathParts SplitConfigPath(std::string_view path) {
  const std::size_t cut = path.find_last_of(":/");
  if (cut == std::string_view::npos) return {std::string(), stripextension(path)};
  // "x:a/b.json" gives folder "x:a", but "x:b.json" gives "x:", since the colon is part of the
  // prefix.
  const std::size_t folderEnd = path[cut] == ':' ? cut + 1 : cut;
  return {std::string(path.substr(0, folderEnd)), stripextension(path.substr(cut + 1))};
}

std::optional<std::string> PackageFile(corelib::IFileSystem& files, std::string_view folder,
                                       std::string_view relative) {
  const std::optional<std::string> root = files.PathAssembly(folder.empty() ? std::string_view(".") : folder);
  if (!root) return std::nullopt;
  // An empty folder is resolved as "." and is not registered.
  if (!folder.empty()) files.AddPackageFolder(*root);  // whoever reads the file opens it inside the package
  return corelib::IFileSystem::PackagePath(*root, relative);
}

}  // namespace glimmora::sticker
