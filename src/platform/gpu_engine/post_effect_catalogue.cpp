#include "platform/gpu_engine/post_effect_catalogue.h"

#include "platform/tamrixcore/material_entity.h"

namespace glimmora::gpu_engine {

void PostEffectCatalogue::Register(std::string scriptPath, PostEffectFactory factory) {
  for (auto& [path, existing] : factories_)
    if (path == scriptPath) {
      existing = std::move(factory);
      return;
    }
  factories_.emplace_back(std::move(scriptPath), std::move(factory));
}

namespace {

constexpr std::string_view kEffectFolder = "/posteffect/";

// The file name of a path in a folder named "posteffect" ("comm:script/tamrixutility/posteffect/mlaa"
// gives "mlaa"); empty for any other path.
std::string_view EffectFileName(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || slash + 1 >= path.size()) return {};
  const std::string_view folder = path.substr(0, slash + 1);
  if (!folder.ends_with(kEffectFolder) && folder != kEffectFolder.substr(1)) return {};
  return path.substr(slash + 1);
}

// A script path without its file extension (".lua"): callers may name a script by its file.
std::string_view WithoutExtension(std::string_view path) {
  constexpr std::string_view kExtension = ".lua";
  return path.ends_with(kExtension) ? path.substr(0, path.size() - kExtension.size()) : path;
}

}  // namespace

const PostEffectFactory* PostEffectCatalogue::Find(const tamrixcore::PostEffectEntity& effect) const {
  const std::string_view wanted = WithoutExtension(tamrixcore::StripPathPrefix(effect.GetScriptPath()));
  for (const auto& [path, factory] : factories_)
    if (tamrixcore::StripPathPrefix(path) == wanted) return &factory;
  for (const auto& [path, factory] : factories_)
    if (path == effect.GetName()) return &factory;
  // A script of another effect folder ("tamrixutility/posteffect") names a library effect by its
  // file name.
  const std::string_view name = EffectFileName(wanted);
  if (name.empty()) return nullptr;
  for (const auto& [path, factory] : factories_)
    if (EffectFileName(tamrixcore::StripPathPrefix(path)) == name) return &factory;
  return nullptr;
}

bool PostEffectCatalogue::Knows(std::string_view scriptPath) const {
  for (const auto& [path, factory] : factories_)
    if (tamrixcore::StripPathPrefix(path) == WithoutExtension(tamrixcore::StripPathPrefix(scriptPath)))
      return true;
  return false;
}

std::vector<std::string> PostEffectCatalogue::Paths() const {
  std::vector<std::string> paths;
  for (const auto& [path, factory] : factories_) paths.push_back(path);
  return paths;
}

}  // namespace glimmora::gpu_engine
