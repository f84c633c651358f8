/*
 * Cuts a config path at its last slash once the part after it has the form name.extension.
 */
#include "filter/package_folder.h"

#include <cctype>

namespace glimmora::filter {

std::optional<std::string> PackageFolderOf(const std::string& configPath) {
  const std::size_t slash = configPath.rfind('/');
  const std::size_t dot = configPath.rfind('.');
  // The name needs a character before its dot: "pkg/config.json" gives "pkg", while "pkg/.json"
  // (slash 3, dot 4), "/config.json" and "a.b/config" give nothing.
  if (slash == std::string::npos || slash == 0 || dot == std::string::npos || dot < slash + 2 ||
      dot + 1 == configPath.size())
    return std::nullopt;
  // The cast matters: isalnum is undefined for negative char values, which bytes above 127 can be.
  for (std::size_t i = dot + 1; i < configPath.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(configPath[i]))) return std::nullopt;
  return configPath.substr(0, slash);
}

}  // namespace glimmora::filter
