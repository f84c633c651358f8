/*
 * Keeps makers of C++ scripts by prefixed path and makes the object for a requested path. Make
 * relies on Find, which tries the path as a key first and, for one starting with a slash, compares
 * it with the registered paths as the file service resolves them. Registering a path again
 * replaces its maker.
 */
#include "filter/builtin_scripts.h"

#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"

namespace glimmora::filter {
namespace {

constexpr std::string_view kScriptExtension = ".lua";

std::string_view WithoutExtension(std::string_view path) {
  // Strictly longer, so a path that is only the extension is kept whole.
  if (path.size() > kScriptExtension.size() &&
      path.substr(path.size() - kScriptExtension.size()) == kScriptExtension)
    path.remove_suffix(kScriptExtension.size());
  return path;
}

}  // namespace

void BuiltinScripts::Register(std::string prefixedPath, BuiltinScriptMaker make) {
  scripts_[std::move(prefixedPath)] = std::move(make);
}

std::string BuiltinScripts::Find(std::string_view path) const {
  std::string_view bare = WithoutExtension(path);
  if (scripts_.find(bare) != scripts_.end()) return std::string(bare);
  if (path.empty() || path.front() != '/') return {};
  // A full path: the registered path the file service makes it of.
  const auto& files = runtime_.Get<corelib::IFileSystem>();
  for (const auto& [registered, make] : scripts_) {
    if (files.GetRoot(corelib::PathPrefixOf(registered)).empty()) continue;  // asked quietly
    const std::optional<std::string> full = files.PathAssembly(registered);
    if (full && WithoutExtension(*full) == bare) return registered;
  }
  return {};
}

value::Value BuiltinScripts::Make(std::string_view path) const {
  const std::string found = Find(path);
  if (found.empty()) return {};
  // Find answers only registered keys, so this lookup succeeds.
  return scripts_.find(found)->second(runtime_);
}

}  // namespace glimmora::filter
