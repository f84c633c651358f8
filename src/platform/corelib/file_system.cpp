#include "platform/corelib/file_system.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/corelib/log.h"

#ifndef GLIMMORA_RESOURCE_DIR
#define GLIMMORA_RESOURCE_DIR ""
#endif

namespace glimmora::corelib {
namespace fs = std::filesystem;
namespace {

void Refuse(const std::string& text) {
  LogError(text);
}

std::string StripTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// `relative` resolved below `folder` without leaving it: "." and empty components vanish, ".."
// removes the component before it. Absent when a ".." would climb above the folder. An empty
// `relative` gives the folder itself with a trailing "/", and a trailing "/" of `relative` stays.
std::optional<std::string> JoinInside(const std::string& folder, std::string_view relative) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    std::string_view part = relative.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string path = StripTrailingSlashes(folder);
  if (path != "/") path += '/';
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) path += '/';
    path += parts[i];
  }
  if (!parts.empty() && relative.back() == '/') path += '/';
  return path;
}

// Whether `path`, with its symbolic links followed, lies in `folder` (followed the same way).
bool StaysInside(const std::string& folder, const std::string& path) {
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(fs::path(folder), ec);
  if (ec) return false;
  const fs::path full = fs::weakly_canonical(fs::path(path), ec);
  if (ec) return false;
  auto f = full.begin();
  for (auto b = base.begin(); b != base.end(); ++b) {
    if (b->empty()) continue;  // the empty last element of a folder path with a trailing slash
    if (f == full.end() || *b != *f) return false;
    ++f;
  }
  return true;
}

std::string_view PrefixName(std::string_view prefix) {
  if (!prefix.empty() && prefix.back() == ':') prefix.remove_suffix(1);
  return prefix;
}

bool IsPackagePrefix(std::string_view prefix) {
  return prefix == "ress:" || prefix == "gift:";
}

}  // namespace

std::string_view PathPrefixOf(std::string_view path) {
  for (std::string_view p : kPathPrefixes)
    if (path.substr(0, p.size()) == p) return p;
  return {};
}

IFileSystem::IFileSystem(runtime::Runtime&) : IFileSystem(std::string(GLIMMORA_RESOURCE_DIR)) {}

IFileSystem::IFileSystem(std::string commRoot) {
  SetRoot("comm:", std::move(commRoot));
}

const std::string* IFileSystem::Slot(const Roots& roots, std::string_view name) {
  if (name == "comm") return &roots.comm;
  if (name == "docs") return &roots.docs;
  if (name == "scrs") return &roots.scrs;
  if (name == "ress") return &roots.ress;
  if (name == "proj") return &roots.proj;
  if (name == "gift") return &roots.gift;
  if (name == "root") return &roots.root;
  if (name == "test") return &roots.test;
  return nullptr;
}

std::string* IFileSystem::Slot(Roots& roots, std::string_view name) {
  return const_cast<std::string*>(Slot(static_cast<const Roots&>(roots), name));
}

bool IFileSystem::SetRoot(std::string_view prefix, std::string folder) {
  const std::string_view name = PrefixName(prefix);
  std::lock_guard lock(mutex_);
  std::string* slot = Slot(roots_, name);
  if (!slot) {
    Refuse("SetRoot: unknown path prefix " + std::string(prefix));
    return false;
  }
  *slot = std::move(folder);
  if (name == "comm") {
    const std::string base = roots_.comm.empty() ? std::string() : StripTrailingSlashes(roots_.comm);
    const auto below = [&base](const char* sub) { return base.empty() ? base : base + "/" + sub; };
    if (!roots_.docs_own) roots_.docs = below("docs");
    if (!roots_.scrs_own) roots_.scrs = below("scrs");
  } else if (name == "docs") {
    roots_.docs_own = !roots_.docs.empty();
  } else if (name == "scrs") {
    roots_.scrs_own = !roots_.scrs.empty();
  }
  return true;
}

std::string IFileSystem::GetRoot(std::string_view prefix) const {
  std::lock_guard lock(mutex_);
  const std::string* slot = Slot(roots_, PrefixName(prefix));
  return slot ? *slot : std::string();
}

void IFileSystem::SetResourcePath(std::string folder) {
  SetRoot("ress:", std::move(folder));
}

std::string IFileSystem::GetResourcePath() const {
  return GetRoot("ress:");
}

void IFileSystem::SetGiftResourcePath(std::string folder) {
  SetRoot("gift:", std::move(folder));
}

std::optional<std::string> IFileSystem::PathAssembly(std::string_view path) const {
  const std::string_view prefix = PathPrefixOf(path);
  if (prefix.empty()) return std::string(path);
  const std::string folder = GetRoot(prefix);
  if (folder.empty()) {
    Refuse("PathAssembly: no folder is set for " + std::string(prefix) + " (" + std::string(path) + ")");
    return std::nullopt;
  }
  std::optional<std::string> full = JoinInside(folder, path.substr(prefix.size()));
  if (!full) {
    Refuse("PathAssembly: " + std::string(path) + " leaves the folder of " + std::string(prefix));
    return std::nullopt;
  }
  if (IsPackagePrefix(prefix) && !StaysInside(folder, *full)) {
    Refuse("PathAssembly: " + std::string(path) + " leads out of the package folder");
    return std::nullopt;
  }
  return full;
}

std::optional<std::string> IFileSystem::PackagePath(std::string_view packageFolder,
                                                    std::string_view relative) {
  if (packageFolder.empty()) {
    Refuse("PackagePath: no package folder for " + std::string(relative));
    return std::nullopt;
  }
  if (!relative.empty() && relative.front() == '/') {
    Refuse("PackagePath: " + std::string(relative) + " is not relative to the package folder");
    return std::nullopt;
  }
  const std::string folder(packageFolder);
  std::optional<std::string> full = JoinInside(folder, relative);
  if (!full || !StaysInside(folder, *full)) {
    Refuse("PackagePath: " + std::string(relative) + " leads out of the package folder");
    return std::nullopt;
  }
  return full;
}

bool IFileSystem::isFileExist(std::string_view path) const {
  std::optional<std::string> full = PathAssembly(path);
  if (!full) return false;
  std::error_code ec;
  return fs::is_regular_file(fs::path(*full), ec);
}

std::optional<std::string> IFileSystem::ReadFile(std::string_view path) const {
  std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<std::uint8_t>> IFileSystem::ReadFileBytes(std::string_view path) const {
  std::optional<std::string> full = PathAssembly(path);
  if (!full) return std::nullopt;
  std::error_code ec;
  if (fs::is_directory(fs::path(*full), ec)) {
    Refuse("ReadFile: " + *full + " is a folder");
    return std::nullopt;
  }
  std::ifstream in(*full, std::ios::binary);
  if (!in) {
    Refuse("ReadFile: cannot open " + *full);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Refuse("ReadFile: cannot read " + *full);
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::int64_t> IFileSystem::GetTimestamp(std::string_view path) const {
  std::optional<std::string> full = PathAssembly(path);
  if (!full) return std::nullopt;
  std::error_code ec;
  const auto time = fs::last_write_time(fs::path(*full), ec);
  if (ec) return std::nullopt;
  return static_cast<std::int64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
}

}  // namespace glimmora::corelib
