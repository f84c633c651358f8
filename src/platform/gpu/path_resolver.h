#pragma once
// Turns a resource path (with a prefix such as "comm:") into a file path. The core file service
// supplies the real resolver; the default knows only the built-in resources.
#include <functional>
#include <string>
#include <string_view>
#include "platform/corelib/file_system_fwd.h"

namespace glimmora::gpu {

using PathResolver = std::function<std::string(std::string_view)>;

std::string DefaultResourceRoot();

// "comm:x" maps to <resource root>/x; paths without a prefix are taken as they are; other prefixes
// answer "" (unknown). A "comm:" path that climbs out of the root with ".." answers "".
PathResolver DefaultPathResolver(std::string resource_root = DefaultResourceRoot());

// Through the core file service (which must outlive the resolver): every prefix it knows ("comm:",
// "ress:", "docs:", ...), at the folders set on it now; "" for an unset prefix or a path that leaves
// its folder (logged there).
PathResolver FileServicePathResolver(const corelib::IFileSystem& files);

}  // namespace glimmora::gpu
