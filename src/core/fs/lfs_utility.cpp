/*
 * Answers questions about files and folders and creates folder chains, reporting failure through
 * return values. Paths first pass through normalize, so the rest of the code deals with forward
 * slashes only. rmkdir builds on exists and dirname, calling itself on the parent until it meets a
 * folder that is already there, then creating the levels on the way back.
 */
#include "core/fs/lfs_utility.h"

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace glimmora::core::lfs {
namespace fs = std::filesystem;
namespace {

constexpr bool kWindows = fs::path::preferred_separator == '\\';

}  // namespace

std::string normalize(std::string_view path) {
  std::string out(path);
  // Elsewhere a backslash is an ordinary character in a file name and must stay.
  if constexpr (kWindows)
    for (char& c : out)
      if (c == '\\') c = '/';
  return out;
}

std::optional<std::string> attributes(std::string_view path, std::string_view name) {
  std::string p = normalize(path);
  if constexpr (kWindows)
    if (!p.empty() && p.back() == '/') p += ".";
  std::error_code ec;
  // Follows symbolic links, so a link whose target is gone counts as missing.
  fs::file_status status = fs::status(p, ec);
  if (ec || !fs::exists(status)) return std::nullopt;
  if (name == "mode") {
    if (fs::is_regular_file(status)) return "file";
    if (fs::is_directory(status)) return "directory";
    return "other";
  }
  if (name == "size") {
    // Only regular files are measured; a directory answers "0". The error code is checked again
    // because file_size can fail after status succeeded.
    auto size = fs::is_regular_file(status) ? fs::file_size(p, ec) : 0;
    return ec ? std::nullopt : std::optional<std::string>(std::to_string(size));
  }
  return std::nullopt;
}

std::optional<Status> status(std::string_view path) {
  std::string p = normalize(path);
  if constexpr (kWindows)
    if (!p.empty() && p.back() == '/') p += ".";
  struct stat found {};
  if (::stat(p.c_str(), &found) != 0) return std::nullopt;
  const char* mode = S_ISREG(found.st_mode) ? "file" : S_ISDIR(found.st_mode) ? "directory" : "other";
  return Status{mode, static_cast<std::uint64_t>(found.st_dev), static_cast<std::uint64_t>(found.st_ino)};
}

bool exists(std::string_view path) {
  return attributes(path, "mode").has_value();
}

std::optional<std::vector<std::string>> dir(std::string_view path) {
  const std::string p = normalize(path);
  DIR* folder = opendir(p.c_str());
  if (!folder) return std::nullopt;
  // Names come in the order the system gives them, unsorted, including "." and ".." where it lists
  // them.
  std::vector<std::string> names;
  while (const dirent* entry = readdir(folder)) names.emplace_back(entry->d_name);
  closedir(folder);
  return names;
}

std::string dirname(std::string_view path) {
  const std::string p = normalize(path);
  size_t end = p.size();
  while (end > 0 && p[end - 1] == '/') --end;  // trailing slashes
  while (end > 0 && p[end - 1] != '/') --end;  // the last component
  // No parent part is left: "name" and "name/" come back as given, and "/" stays "/". rmkdir
  // relies on this equality to end its climb.
  if (end == 0) return p.empty() || p[0] != '/' ? std::string(path) : std::string("/");
  size_t keep = end;                              // keep the slash that ends the parent
  while (keep > 1 && p[keep - 2] == '/') --keep;  // but not a run of them
  // "a/b/c" gives "a/b/", and "a//b" gives "a/".
  return p.substr(0, keep);
}

MakeResult rmkdir(std::string_view path) {
  const std::string p = normalize(path);
  // Ends the recursion: for "a/b" with neither present, the calls go to "a/" and then ".", which
  // exists.
  if (exists(p)) return {true, {}};
  std::string parent = dirname(p);
  if (parent == p) {
    // A single relative name lives in the current folder; only a true root cannot be made.
    const size_t last = p.find_last_not_of('/');
    // True when the first slash, if there is one, comes after the last other character: "name/"
    // passes, while "/" and an empty path do not.
    const bool relative_name = last != std::string::npos && p.find('/') >= last;
    if (!relative_name) return {false, "mkdir: unable to create root directory"};
    parent = ".";
  }
  MakeResult made = rmkdir(parent);
  // Each level adds its own path, so the message shows the chain from the failing folder outwards.
  if (!made.ok) return {false, made.message + " (creating " + p + ")"};
  std::error_code ec;
  fs::create_directory(p, ec);
  // An error is ignored if the path exists by now, for example because another process created it
  // in between.
  if (ec && !exists(p)) return {false, p + ": " + ec.message()};
  return {true, {}};
}

}  // namespace glimmora::core::lfs
