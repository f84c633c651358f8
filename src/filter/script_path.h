#pragma once
// The script path a package names (posteffectfilter, ombreavfx), resolved once the resource path is
// the package folder: a prefixed path through the file service ("ress:" names a file of the package,
// the other prefixes the runtime's own scripts), a path without a prefix inside the package folder.
// Absolute paths and ".." components are refused with a logged error.
#include <optional>
#include <string>
#include "platform/corelib/file_system_fwd.h"

namespace glimmora::filter {

// Whether a path is absolute or has a ".." component (separated by "/", "\\" or a prefix's ":").
bool AbsoluteOrClimbing(const std::string& path);

std::optional<std::string> ResolvePackageScript(const corelib::IFileSystem& files,
                                                const std::string& packageFolder, const std::string& script);

}  // namespace glimmora::filter
