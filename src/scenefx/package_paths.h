#pragma once
// The paths of an editor-made package: its folder (the config file's folder, which becomes the
// resource path behind ress:) and the bundle it names, which must lie inside that folder.
#include <optional>
#include <string>
#include "platform/corelib/file_system_fwd.h"

namespace glimmora::scenefx {

// The folder of the package file as a resource path: the file's path up to its last "/", with the
// "/" (a prefix's folder for a file right under one, the working folder for a bare file name),
// resolved to an operating-system folder; nothing when it cannot be resolved.
std::optional<std::string> PackageFolder(const corelib::IFileSystem& files, const std::string& path);
// The bundle path a package names, checked to stay inside its folder: a ress: path as it is, a path
// relative to the folder as the full path. Nothing for a path that leads out, with one logged error
// naming it: the file service's (IFileSystem::PackagePath), or the caller's for a path of another
// prefix.
std::optional<std::string> BundleInside(const std::string& folder, const std::string& scene,
                                        const std::string& caller);

}  // namespace glimmora::scenefx
