#include "script/module_names.h"

#include <cctype>

#include "core/script_paths.h"
#include "script/core_services.h"

namespace glimmora::script {
namespace {

bool IsNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

std::string WithoutTrailingSlashes(std::string_view folder) {
  std::string text(folder);
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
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
  while (start <= searchPath.size()) {
    size_t end = searchPath.find(';', start);
    if (end == std::string_view::npos) end = searchPath.size();
    std::string_view pattern = searchPath.substr(start, end - start);
    start = end + 1;
    const size_t mark = pattern.find('?');
    if (mark == std::string_view::npos || mark == 0 || pattern[mark - 1] != '/') continue;
    entries.push_back({std::string(pattern.substr(0, mark)), std::string(pattern.substr(mark + 1))});
  }
  return entries;
}

std::string FolderPattern(std::string_view folder) {
  return WithoutTrailingSlashes(folder) + "/?" + std::string(core::kScriptExtension);
}

std::optional<ModuleFile> FindModuleFile(std::string_view searchPath, std::string_view name,
                                         std::vector<std::string>& tried) {
  const std::string part = ModuleFilePart(name);
  for (const SearchEntry& entry : SearchEntries(searchPath)) {
    const std::string relative = part + entry.ending;
    tried.push_back(entry.folder + relative);
    std::optional<std::string> folder = services::ResolvePath(entry.folder);
    if (!folder) continue;
    std::optional<std::string> full = services::PathInside(*folder, relative);
    if (!full || !services::FileExists(*full)) continue;
    return ModuleFile{*full, services::DisplayName(entry.folder + relative)};
  }
  return std::nullopt;
}

}  // namespace glimmora::script
