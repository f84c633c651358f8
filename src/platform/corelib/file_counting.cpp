#include "platform/corelib/file_counting.h"

#include <filesystem>
#include <system_error>

namespace glimmora::corelib {

bool MatchesWildcard(std::string_view name, std::string_view wildcard) {
  // Greedy matching with one backtrack point per "*": linear enough for file names.
  std::size_t n = 0, w = 0, starAt = std::string_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (w < wildcard.size() && (wildcard[w] == '?' || wildcard[w] == name[n])) {
      ++n;
      ++w;
    } else if (w < wildcard.size() && wildcard[w] == '*') {
      starAt = w++;
      resumeAt = n;
    } else if (starAt != std::string_view::npos) {
      w = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (w < wildcard.size() && wildcard[w] == '*') ++w;
  return w == wildcard.size();
}

std::size_t CountingFile(const IFileSystem& files, std::string_view folder, std::string_view wildcard) {
  const std::optional<std::string> resolved = files.PathAssembly(folder);
  if (!resolved || resolved->empty()) return 0;
  std::error_code error;
  std::filesystem::directory_iterator it(*resolved, error), end;
  std::size_t count = 0;
  for (; !error && it != end; it.increment(error)) {
    std::error_code kind;
    if (it->is_regular_file(kind) && MatchesWildcard(it->path().filename().string(), wildcard)) ++count;
  }
  return count;
}

}  // namespace glimmora::corelib
