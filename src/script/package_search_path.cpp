/*
 * Extends the host's search path on each push, but saves only the path from before the first.
 */
#include "script/package_search_path.h"

#include "script/script_host.h"

namespace glimmora::script {

void PackageSearchPath::Push(ScriptHost& host, std::string_view folder) {
  std::string before = host.PushSearchFolder(folder);
  if (!saved_) saved_ = std::move(before);
}

void PackageSearchPath::Restore(ScriptHost& host) {
  if (!saved_) return;
  host.SetSearchPath(std::move(*saved_));
  // A moved-from optional still has a value, so without this pushed() would stay true.
  saved_.reset();
}

}  // namespace glimmora::script
