/*
 * Turns the script path a package names into a path the runtime can open, or refuses it before the
 * file service sees it.
 */
#include "filter/script_path.h"

#include "core/logging.h"
#include "platform/corelib/file_system.h"

namespace glimmora::filter {
bool AbsoluteOrClimbing(const std::string& path) {
  // An empty path is refused as well.
  if (path.empty() || path.front() == '/' || path.front() == '\\') return true;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\:", start);
    if (end == std::string::npos) end = path.size();
    // Whole components are compared, so "a/../b" is caught at its second component while "..a"
    // passes.
    if (path.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

std::optional<std::string> ResolvePackageScript(const corelib::IFileSystem& files,
                                                const std::string& packageFolder, const std::string& script) {
  if (AbsoluteOrClimbing(script)) {
    core::ERROR("the script path " + script + " is absolute or leaves its folder; refused");
    return std::nullopt;
  }
  if (!corelib::PathPrefixOf(script).empty()) return files.PathAssembly(script);
  return corelib::IFileSystem::PackagePath(packageFolder, script);
}

}  // namespace glimmora::filter
