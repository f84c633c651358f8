/*
 * Finds the file behind a required module name and reads its text. FindModuleFile turns the name
 * into a relative path, splits the search path into folder and ending pairs, and tries these in
 * order. Each folder is resolved to a normal full path first, and its file is read only if that
 * path lies in a folder of the second, trusted path. Nothing is kept between calls, so both paths
 * are resolved anew each time. The name is not checked along the way, so it has to have passed
 * IsModuleName before.
 */
#include "script/module_names.h"

#include <cctype>
#include <filesystem>

#include "core/script_paths.h"
#include "script/core_services.h"

namespace glimmora::script {
namespace {

bool IsNameCharacter(char c) {
  // std::isalnum is undefined for negative values, and a char above 127 can be negative, hence the
  // cast.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

std::string WithoutTrailingSlashes(std::string_view folder) {
  // The size test below keeps a lone "/" whole: "/a//" becomes "/a", "//" becomes "/", and empty
  // text stays empty.
  std::string text(folder);
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// A folder's full path, lexically normal and without a trailing '/'; absent when it does not resolve.
std::optional<std::string> NormalFolder(std::string_view folder) {
  std::optional<std::string> full = services::ResolvePath(services::FromWorkingFolder(folder));
  // Below compares folders as text from the first character, so only full paths can take part.
  if (!full || full->empty() || full->front() != '/') return std::nullopt;
  // lexically_normal folds "." and ".." but keeps a final slash: "/a/b/../c/" gives "/a/c/", and
  // then "/a/c".
  return WithoutTrailingSlashes(std::filesystem::path(*full).lexically_normal().string());
}

// Entries that do not resolve are left out, and so is "/", which would stand for the whole file
// system.
std::vector<std::string> TrustedFolders(std::string_view trustedPath) {
  std::vector<std::string> folders;
  for (const SearchEntry& entry : SearchEntries(trustedPath))
    if (std::optional<std::string> folder = NormalFolder(entry.folder); folder && *folder != "/")
      folders.push_back(*folder);
  return folders;
}

// The trusted folder that holds `folder` and the path of `folder` below it ("" for itself).
std::optional<std::pair<std::string, std::string>> Below(const std::vector<std::string>& trusted,
                                                         const std::string& folder) {
  for (const std::string& root : trusted) {
    if (folder == root) return std::pair{root, std::string()};
    // The character after the prefix must be a '/': with the root "/a/lib", "/a/library" is no
    // match, while "/a/lib/x" gives "/a/lib" and "x/".
    if (folder.size() > root.size() && folder.compare(0, root.size(), root) == 0 &&
        folder[root.size()] == '/')
      return std::pair{root, folder.substr(root.size() + 1) + "/"};
  }
  return std::nullopt;
}

}  // namespace

bool IsModuleName(std::string_view name) {
  if (name.empty()) return false;
  bool segmentStart = true;
  for (char c : name) {
    if (c == '.' || c == '/') {
      if (segmentStart) return false;  // empty segment, "..", leading separator
      segmentStart = true;
      continue;
    }
    if (!IsNameCharacter(c)) return false;
    segmentStart = false;
  }
  // Still true after a trailing separator, so "a." is refused here, while "a..b" already fails at
  // its second dot.
  return !segmentStart;
}

std::string ModuleFilePart(std::string_view name) {
  std::string part(name);
  for (char& c : part)
    if (c == '.') c = '/';
  return part;
}

std::vector<SearchEntry> SearchEntries(std::string_view searchPath) {
  std::vector<SearchEntry> entries;
  size_t start = 0;
  // With <=, an empty last pattern, as after a closing ';', still gets its turn and is skipped for
  // want of a '?'; the step to end + 1 then ends the loop.
  while (start <= searchPath.size()) {
    size_t end = searchPath.find(';', start);
    if (end == std::string_view::npos) end = searchPath.size();
    std::string_view pattern = searchPath.substr(start, end - start);
    start = end + 1;
    const size_t mark = pattern.find('?');
    // The test for mark == 0 has to come before pattern[mark - 1] is read. A '?' that does not
    // directly follow a '/' is skipped too, such as "/a/mod?.lua".
    if (mark == std::string_view::npos || mark == 0 || pattern[mark - 1] != '/') continue;
    // Only the first '?' is a placeholder: "/a/?/init.lua" gives the folder "/a/" and the ending
    // "/init.lua", and a second '?' would stay in the ending as it is.
    entries.push_back({std::string(pattern.substr(0, mark)), std::string(pattern.substr(mark + 1))});
  }
  return entries;
}

std::string FolderPattern(std::string_view folder) {
  return WithoutTrailingSlashes(services::FromWorkingFolder(folder)) + "/?" +
         std::string(core::kScriptExtension);
}

std::optional<ModuleFile> FindModuleFile(std::string_view searchPath, std::string_view trustedPath,
                                         std::string_view name, std::vector<std::string>& tried) {
  const std::string part = ModuleFilePart(name);
  const std::vector<std::string> trusted = TrustedFolders(trustedPath);
  for (const SearchEntry& entry : SearchEntries(searchPath)) {
    const std::string relative = part + entry.ending;
    // Recorded ahead of the checks below, since each of them may skip the entry. For "x.y" and
    // "/a/?.lua" this is "/a/x/y.lua".
    tried.push_back(entry.folder + relative);
    std::optional<std::string> folder = NormalFolder(entry.folder);
    if (!folder) continue;
    std::optional<std::pair<std::string, std::string>> inside = Below(trusted, *folder);
    if (!inside) continue;
    // The path is given from the trusted folder, not from the entry's: with the root "/a", the
    // entry "/a/b/" and "x/y.lua", it is "b/x/y.lua" beneath "/a". A failed read moves on to the
    // next entry.
    std::optional<std::string> text = services::ReadTextBeneath(inside->first, inside->second + relative);
    if (!text) continue;
    return ModuleFile{std::move(*text), services::DisplayName(*folder + "/" + relative)};
  }
  return std::nullopt;
}

}  // namespace glimmora::script
