#include "scenefx/package_paths.h"

#include <string_view>

#include "core/logging.h"
#include "platform/corelib/file_system.h"

namespace glimmora::scenefx {
namespace {

constexpr std::string_view kPackagePrefix = "ress:";

}  // namespace

std::optional<std::string> PackageFolder(const corelib::IFileSystem& files, const std::string& path) {
  std::string folder;
  if (const std::size_t cut = path.rfind('/'); cut != std::string::npos)
    folder = path.substr(0, cut + 1);
  else if (const std::string_view prefix = corelib::PathPrefixOf(path); !prefix.empty())
    folder = std::string(prefix);
  else
    folder = "./";
  return files.PathAssembly(folder);
}

std::optional<std::string> BundleInside(const std::string& folder, const std::string& scene,
                                        const std::string& caller) {
  const bool packagePrefix = corelib::PathPrefixOf(scene) == kPackagePrefix;
  const std::string relative = packagePrefix ? scene.substr(kPackagePrefix.size()) : scene;
  // The file service refuses a path that leads out of the folder with its own logged error naming it;
  // a path of another prefix is refused here.
  if (!packagePrefix && !corelib::PathPrefixOf(scene).empty()) {
    core::ERROR(caller + ": the scene " + scene + " lies outside the package folder " + folder);
    return std::nullopt;
  }
  const std::optional<std::string> inside = corelib::IFileSystem::PackagePath(folder, relative);
  if (!inside) return std::nullopt;
  return packagePrefix ? scene : *inside;
}

}  // namespace glimmora::scenefx
