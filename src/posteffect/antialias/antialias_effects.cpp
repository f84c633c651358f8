/*
 * Binds four effect names to the code that builds them. The three FXAA entries go through the
 * common RegisterEffect template, while the last has a handwritten factory because its constructor
 * takes a vocabulary as well as the services.
 */
#include "posteffect/antialias/antialias_effects.h"

#include "posteffect/antialias/fxaa.h"
#include "posteffect/antialias/mlaa.h"
#include "posteffect/effect_catalogue.h"

namespace glimmora::posteffect {

void RegisterAntiAliasingEffects(gpu_engine::PostEffectCatalogue& catalogue,
                                 tamrixcore::IMaterialSystem& materials,
                                 tamrixcore::ShaderEntity& vocabulary) {
  RegisterEffect<Fxaa>(catalogue, materials, "fxaa");
  RegisterEffect<FxaaConsole>(catalogue, materials, "fxaa_console");
  RegisterEffect<FxaaQuality>(catalogue, materials, "fxaa_quality");
  tamrixcore::IMaterialSystem* slots = &materials;
  tamrixcore::ShaderEntity* names = &vocabulary;
  // The factory keeps pointers, not copies, so the material system and the vocabulary must outlive
  // every call to it.
  catalogue.Register(ScriptPath("mlaa"), [slots, names](tamrixcore::PostEffectEntity& entity,
                                                        gpu_engine::EngineResources& resources) {
    return std::make_unique<Mlaa>(EffectServices{entity, resources, *slots}, *names);
  });
}

}  // namespace glimmora::posteffect
