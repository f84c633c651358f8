#pragma once
// The post effects a runtime knows by script path: what makes the effect object of one engine entity.
// The post-effect library fills it as it installs; every GPU post-effect host of the runtime finds
// effects here before its own registrations, so a library effect replaces a built-in one of the
// same path. A path matches with or without its prefix; an effect is also found by its entity's
// name, and a script in another folder named "posteffect" ("comm:script/tamrixutility/posteffect/mlaa")
// by its file name, after every exact match.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gpu/post_effect.h"
#include "platform/tamrixcore/post_effect_entity.h"

namespace glimmora::gpu_engine {

class EngineResources;

// Makes the effect object for one entity (each entity gets its own). The entity holds the fields
// written by name; the resources turn engine values (textures among them) into uniforms.
using PostEffectFactory = std::function<std::unique_ptr<gpu::IPostEffect>(
    tamrixcore::PostEffectEntity& entity, EngineResources& resources)>;

class PostEffectCatalogue {
 public:
  // A later registration of the same path replaces the earlier one.
  void Register(std::string scriptPath, PostEffectFactory factory);
  // The factory for the entity's script path, or for its file name; null when none.
  const PostEffectFactory* Find(const tamrixcore::PostEffectEntity& effect) const;
  bool Knows(std::string_view scriptPath) const;
  // The registered paths, in order of registration.
  std::vector<std::string> Paths() const;
  // What the hosts ask when neither the catalogue nor the host has an effect for a path (script
  // files of post effects); it answers null when it cannot make one either.
  void SetFallback(PostEffectFactory factory) { fallback_ = std::move(factory); }
  const PostEffectFactory* Fallback() const { return fallback_ ? &fallback_ : nullptr; }

 private:
  std::vector<std::pair<std::string, PostEffectFactory>> factories_;
  PostEffectFactory fallback_;
};

}  // namespace glimmora::gpu_engine
