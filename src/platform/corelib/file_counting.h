#pragma once
// CountingFile of the core file service: how many regular files of a folder have names that match a
// wildcard, where each "?" stands for exactly one character and "*" for any run of characters;
// everything else matches itself. The folder may carry a path prefix. A folder that is missing,
// unreadable or refused by the file service counts 0.
#include <cstddef>
#include <string_view>

#include "platform/corelib/file_system.h"

namespace glimmora::corelib {

std::size_t CountingFile(const IFileSystem& files, std::string_view folder, std::string_view wildcard);

// Whether a name matches a wildcard as above.
bool MatchesWildcard(std::string_view name, std::string_view wildcard);

}  // namespace glimmora::corelib
