/*
 * Both factories return a callable that answers an empty string for a path it refuses; the first
 * works on the text alone, the second asks the file service at each call.
 */
#include "platform/gpu/path_resolver.h"

#include <filesystem>

#include "platform/corelib/file_system.h"

namespace glimmora::gpu {

#ifndef GLIMMORA_RESOURCE_DIR
#define GLIMMORA_RESOURCE_DIR "resources"
#endif

std::string DefaultResourceRoot() {
  return GLIMMORA_RESOURCE_DIR;
}

PathResolver DefaultPathResolver(std::string resource_root) {
  return [root = std::move(resource_root)](std::string_view path) -> std::string {
    constexpr std::string_view kComm = "comm:";
    if (path.starts_with(kComm)) {
      std::filesystem::path relative(std::string(path.substr(kComm.size())));
      relative = relative.lexically_normal();
      // Normalising first means a/../b becomes b and passes, while a/../../b becomes ../b and is
      // refused.
      if (relative.is_absolute() || relative.empty() || *relative.begin() == "..") return "";
      return (std::filesystem::path(root) / relative).string();
    }
    // Another prefix (two or more letters before a colon) is not known here.
    size_t colon = path.find(':');
    // Without a slash, find gives npos, which exceeds any index, so ab:x is refused; C:/x passes
    // because its colon is at 1.
    if (colon != std::string_view::npos && colon >= 2 && path.find('/') > colon) return "";
    return std::string(path);
  };
}

PathResolver FileServicePathResolver(const corelib::IFileSystem& files) {
  return [&files](std::string_view path) -> std::string {
    return files.PathAssembly(path).value_or(std::string());
  };
}

}  // namespace glimmora::gpu
