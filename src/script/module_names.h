#pragma once
// Module names and the module search path.
//
// A module is required by name: segments of letters, digits, '_' and '-', separated by '.' (or '/',
// as older scripts write them). "x.y" names the file x/y of a search entry. Names with empty
// segments, "..", a leading '/', a prefix colon or a backslash are refused: a module never names a
// place outside the folders of the search path.
//
// The search path is a list of patterns separated by ';'. In each, '?' stands for the module name
// turned into a relative file path ("x.y" -> "x/y"); the part before '?' is the entry's folder (a
// prefixed or full path ending in '/'), the part after it the file's ending (".lua").
//
// Scripts may set a search path of their own, but files are read only inside the folders of the
// runtime's path (the trusted folders): an entry outside all of them is passed over without the
// file system being asked, and a file is opened beneath its trusted folder in one step, so neither a
// link nor a swapped component leads out. A module that is not found names the same places whether
// or not anything exists outside.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimmora::script {

bool IsModuleName(std::string_view name);
// "x.y" -> "x/y" (a valid name assumed).
std::string ModuleFilePart(std::string_view name);

struct SearchEntry {
  std::string folder;  // as written, ending in '/'
  std::string ending;  // what follows '?'
};
// The usable entries of a search path; patterns without '?' or without a folder before it are skipped.
std::vector<SearchEntry> SearchEntries(std::string_view searchPath);

// The pattern that finds modules directly in `folder` ("<folder>/?.lua"); a relative folder is taken
// from the working directory now, so the pattern still finds it if the directory changes.
std::string FolderPattern(std::string_view folder);

struct ModuleFile {
  std::string text;         // the file's text
  std::string displayName;  // the name its errors carry
};
// The first file of `searchPath` inside the folders of `trustedPath` that holds the module, read;
// `tried` collects every place of the search path.
std::optional<ModuleFile> FindModuleFile(std::string_view searchPath, std::string_view trustedPath,
                                         std::string_view name, std::vector<std::string>& tried);

}  // namespace glimmora::script
