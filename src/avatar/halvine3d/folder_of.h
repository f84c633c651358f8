#pragma once
// The folder of a path: the text before the last "/" when the last component ends in "." followed
// by one or more letters or digits (a file name with an extension). A path with no "/", or whose
// last component has no such ending, has no folder.
#include <optional>
#include <string>
#include <string_view>

namespace glimmora::avatar::halvine3d {

std::optional<std::string> FolderOf(std::string_view path);

}  // namespace glimmora::avatar::halvine3d
