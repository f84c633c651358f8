#pragma once
// The paths of a package load: the package folder and config name of a config path, files the
// config names inside the package folder, and file names without their extension.
#include <optional>
#include <string>
#include <string_view>

namespace glimmora::corelib {
class IFileSystem;
}

namespace glimmora::sticker {

struct PackagePathParts {
  std::string folder;  // up to the last ':' or '/' before the file name (a ':' stays with its prefix)
  std::string name;    // the file name without its extension
};
PackagePathParts SplitConfigPath(std::string_view path);

// The text before the last '.' that has a character before it and only letters and digits (one or
// more) after it; the whole name when there is no such dot.
std::string stripextension(std::string_view filename);

// A file the package names, relative to its folder (prefixed or not), as an operating-system path;
// absent, with a logged error, when it would lead out of the folder. The folder becomes one of the
// file service's package folders.
std::optional<std::string> PackageFile(corelib::IFileSystem& files, std::string_view folder,
                                       std::string_view relative);

}  // namespace glimmora::sticker
