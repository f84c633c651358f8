#pragma once
// Library effects by script path: "comm:script/tamrixengine/posteffect/" followed by the effect's
// name. Each registration makes one effect object per entity.
#include <memory>
#include <string>
#include <string_view>

#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/material_system.h"
#include "posteffect/effect.h"

namespace glimmora::posteffect {

inline constexpr std::string_view kScriptFolder = "comm:script/tamrixengine/posteffect/";

// The library path of an effect name.
std::string ScriptPath(std::string_view name);

// Registers the effect class E under the library path of `name`.
template <class E>
void RegisterEffect(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials,
                    std::string_view name) {
  tamrixcore::IMaterialSystem* slots = &materials;
  catalogue.Register(ScriptPath(name),
                     [slots](tamrixcore::PostEffectEntity& entity, gpu_engine::EngineResources& resources) {
                       return std::make_unique<E>(EffectServices{entity, resources, *slots});
                     });
}

}  // namespace glimmora::posteffect
