#pragma once
// The module search path a package loader puts in front of the host's path while its package is
// loaded, and gives back when it lets the package go.
//
// Pushing again before a restore keeps the path as it stood before the first push, so a restore
// always gives back the path from before the loader's packages (a second load saving the extended
// path would leave the first package's folder on the path for good).
#include <optional>
#include <string>
#include <string_view>

namespace glimmora::script {

class ScriptHost;

class PackageSearchPath {
 public:
  // Puts "<folder>/?.lua" (a resolved package folder) first on the host's search path.
  void Push(ScriptHost& host, std::string_view folder);
  // Gives back the path as it stood before the first push since the last restore; nothing when
  // nothing was pushed.
  void Restore(ScriptHost& host);
  bool pushed() const { return saved_.has_value(); }

 private:
  std::optional<std::string> saved_;
};

}  // namespace glimmora::script
