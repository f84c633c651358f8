/*
 * Fills the catalogue with the skin effects, each under the name or script path it is looked up
 * by. Five go through RegisterEffect, and BeautySmooth gets its own factory here, which builds a
 * new effect for each entity it is called with.
 */
#include "posteffect/skin/skin_effects.h"

#include <memory>
#include <string>

#include "posteffect/effect_catalogue.h"
#include "posteffect/skin/beauty_smooth.h"
#include "posteffect/skin/face_area_effects.h"
#include "posteffect/skin/skin_stuff.h"
#include "posteffect/skin/smooth.h"

namespace glimmora::posteffect {

void RegisterSkinEffects(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials) {
  RegisterEffect<SkinStuff>(catalogue, materials, "skin_stuff");
  RegisterEffect<BlackCircles>(catalogue, materials, "blackcircles");
  RegisterEffect<BrightEyes>(catalogue, materials, "brighteyes");
  RegisterEffect<Nasolabial>(catalogue, materials, "nasolabial");
  RegisterEffect<Smooth>(catalogue, materials, "smooth");
  // The factory copies this pointer, so the material system must outlive every later call of it.
  tamrixcore::IMaterialSystem* slots = &materials;
  catalogue.Register(std::string(kBeautySmoothScript),
                     [slots](tamrixcore::PostEffectEntity& entity, gpu_engine::EngineResources& resources) {
                       return std::make_unique<BeautySmooth>(EffectServices{entity, resources, *slots});
                     });
}

}  // namespace glimmora::posteffect
