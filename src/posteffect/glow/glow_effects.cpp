#include "posteffect/glow/glow_effects.h"

#include "posteffect/effect_catalogue.h"
#include "posteffect/glow/screen_space_reflection.h"
#include "posteffect/glow/shine.h"
#include "posteffect/glow/shine_light.h"

namespace glimmora::posteffect {

void RegisterGlowEffects(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials,
                         const corelib::IFileSystem& files) {
  RegisterEffect<Shine>(catalogue, materials, "shine");
  RegisterEffect<ShineLight>(catalogue, materials, "shinelight");
  RegisterEffect<ShineLightAlpha>(catalogue, materials, "shinelight_alpha");
  tamrixcore::IMaterialSystem* slots = &materials;
  const corelib::IFileSystem* paths = &files;
  catalogue.Register(ScriptPath("screen_space_reflection"),
                     [slots, paths](tamrixcore::PostEffectEntity& entity, gpu_engine::EngineResources& resources) {
                       return std::make_unique<ScreenSpaceReflection>(EffectServices{entity, resources, *slots},
                                                                      *paths);
                     });
}

}  // namespace glimmora::posteffect
