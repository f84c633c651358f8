/*
 * Resolves dotted paths to node classes through a map of folders, each a map of names, with a flat
 * map of aliases beside it. Register and Alias return false and log when they refuse an entry,
 * leaving the existing ones as they were. Find is Lookup plus a log line on a miss.
 */
#include "blueprint/graph/node_classes.h"

#include "core/logging.h"

namespace glimmora::blueprint {
namespace {

// "a.b.c" splits into "a.b" and "c"; a path with no dot gets an empty folder. Both parts are views
// into luaPath and must not outlive its text.
std::pair<std::string_view, std::string_view> SplitPath(std::string_view luaPath) {
  const size_t dot = luaPath.rfind('.');
  if (dot == std::string_view::npos) return {std::string_view(), luaPath};
  return {luaPath.substr(0, dot), luaPath.substr(dot + 1)};
}

}  // namespace

void BlueNodeClasses::InstallLibrary(runtime::Runtime& rt) {
  if (library_) {
    library_(rt);
    return;
  }
  static const char missing = 0;
  if (rt.Once(&missing)) core::WARNING("blueprint: the node library is not installed in this runtime");
}

bool BlueNodeClasses::Register(std::string_view luaPath, BlueNodeClassPtr cls) {
  auto [folder, name] = SplitPath(luaPath);
  if (!cls || name.empty()) {
    core::ERROR("node class path without class: " + std::string(luaPath));
    return false;
  }
  auto& classes = folders_[std::string(folder)];
  if (classes.count(name)) {
    core::ERROR("node class path registered twice: " + std::string(luaPath));
    return false;
  }
  classes.emplace(std::string(name), std::move(cls));
  return true;
}

BlueNodeClassPtr BlueNodeClasses::Find(std::string_view luaPath) const {
  BlueNodeClassPtr found = Lookup(luaPath);
  if (!found) core::ERROR("node class not found: " + std::string(luaPath));
  return found;
}

BlueNodeClassPtr BlueNodeClasses::Lookup(std::string_view luaPath) const {
  auto [folder, name] = SplitPath(luaPath);
  if (auto classes = folders_.find(folder); classes != folders_.end())
    if (auto found = classes->second.find(name); found != classes->second.end()) return found->second;
  // Aliases come last, so a class registered under the same path takes precedence.
  if (auto alias = aliases_.find(luaPath); alias != aliases_.end()) return alias->second;
  return nullptr;
}

bool BlueNodeClasses::Alias(std::string_view alias, std::string_view luaPath) {
  // The alias stores the class itself, not the target path, so the target must be registered
  // first. An alias may serve as the target of another.
  BlueNodeClassPtr cls = Lookup(luaPath);
  if (!cls || Lookup(alias)) {
    core::ERROR("node class alias " + std::string(alias) + " -> " + std::string(luaPath) + " refused");
    return false;
  }
  aliases_.emplace(std::string(alias), std::move(cls));
  return true;
}

}  // namespace glimmora::blueprint
