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

const PostEffectFactory* PostEffectCatalogue::Find(const tamrixcore::PostEffectEntity& effect) const {
  const std::string_view wanted = tamrixcore::StripPathPrefix(effect.GetScriptPath());
  for (const auto& [path, factory] : factories_)
    if (tamrixcore::StripPathPrefix(path) == wanted) return &factory;
  for (const auto& [path, factory] : factories_)
    if (path == effect.GetName()) return &factory;
  return nullptr;
}

bool PostEffectCatalogue::Knows(std::string_view scriptPath) const {
  for (const auto& [path, factory] : factories_)
    if (tamrixcore::StripPathPrefix(path) == tamrixcore::StripPathPrefix(scriptPath)) return true;
  return false;
}

std::vector<std::string> PostEffectCatalogue::Paths() const {
  std::vector<std::string> paths;
  for (const auto& [path, factory] : factories_) paths.push_back(path);
  return paths;
}

}  // namespace glimmora::gpu_engine
