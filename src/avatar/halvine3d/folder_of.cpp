/*
 * Cuts a path at its last slash, provided that what follows looks like a file name with an
 * extension.
 */
#include "avatar/halvine3d/folder_of.h"

#include <cctype>

namespace glimmora::avatar::halvine3d {

// "packs/cat/config.json" gives "packs/cat"; "packs/cat" and "packs/cat." give nothing; "/a.json"
// gives an empty folder, which is still a value.
std::optional<std::string> FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view last = path.substr(slash + 1);
  const std::size_t dot = last.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == last.size()) return std::nullopt;
  for (const char c : last.substr(dot + 1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
  return std::string(path.substr(0, slash));
}

}  // namespace glimmora::avatar::halvine3d
