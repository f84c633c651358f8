#include "platform/corelib/file_counting.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/corelib/log.h"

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

namespace {

// The names in a folder opened through the file service (so it is opened inside its package or
// prefix folder); empty when it cannot be opened or read.
std::vector<std::string> NamesIn(const IFileSystem& files, std::string_view folder) {
  const std::optional<ConfinedPath> confined = files.Confine(folder);
  if (!confined) return {};
  std::string error;
  const std::optional<UniqueFd> at = OpenConfined(*confined, OpenFor::Query, error);
  if (!at || !IsFolder(*at)) return {};
  const int listed = openat(at->get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return {};
  DIR* dir = fdopendir(listed);
  if (!dir) {
    close(listed);
    return {};
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(dir);
  return names;
}

// Why a name of the folder is no file the service reads (it leads out of its folder, is a FIFO or a
// device); empty for a folder, which is simply no file.
std::string WhyNotReadable(const IFileSystem& files, const std::string& path) {
  const std::optional<ConfinedPath> confined = files.Confine(path);
  if (!confined) return "it leads out of its folder";
  std::string error;
  const std::optional<UniqueFd> fd = OpenConfined(*confined, OpenFor::Query, error);
  if (!fd) return error;
  return IsFolder(*fd) ? std::string() : "it is not a regular file";
}

}  // namespace

// A matching name counts when the file service would read it: a regular file opened inside the
// folder's package or prefix folder (a link counts only when it leads to such a file).
std::size_t CountingFile(const IFileSystem& files, std::string_view folder, std::string_view wildcard) {
  if (folder.empty()) return 0;
  const std::string base =
      folder.back() == '/' || folder.back() == ':' ? std::string(folder) : std::string(folder) + "/";
  std::size_t count = 0;
  for (const std::string& name : NamesIn(files, folder)) {
    if (!MatchesWildcard(name, wildcard)) continue;
    if (files.isFileExist(base + name)) {
      ++count;
    } else if (const std::string why = WhyNotReadable(files, base + name); !why.empty()) {
      LogError("CountingFile: " + base + name + " is left out: " + why);
    }
  }
  return count;
}

}  // namespace glimmora::corelib
