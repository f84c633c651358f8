#pragma once
// The package folder of a config path as the package loaders take it: the part before the last "/",
// where the last component is a file name with an extension of letters or digits ("config.json").
#include <optional>
#include <string>

namespace glimmora::filter {

// Absent when the path has no folder part or its last component has no such extension.
std::optional<std::string> PackageFolderOf(const std::string& configPath);

}  // namespace glimmora::filter
