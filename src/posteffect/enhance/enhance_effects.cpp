/*
 * Puts two effects into the catalogue, one through the common helper and one through its own
 * factory, because its constructor also takes a file system.
 */
#include "posteffect/enhance/enhance_effects.h"

#include "posteffect/effect_catalogue.h"
#include "posteffect/enhance/clarity.h"
#include "posteffect/enhance/smart_enhance.h"

namespace glimmora::posteffect {

void RegisterEnhanceEffects(gpu_engine::PostEffectCatalogue& catalogue,
                            tamrixcore::IMaterialSystem& materials, const corelib::IFileSystem& files) {
  RegisterEffect<SmartEnhance>(catalogue, materials, "smart_enhance");
  // The factory stores these addresses and uses them when an effect is made, so both services must
  // outlive the catalogue entry.
  tamrixcore::IMaterialSystem* slots = &materials;
  const corelib::IFileSystem* paths = &files;
  catalogue.Register(ScriptPath("clear"), [slots, paths](tamrixcore::PostEffectEntity& entity,
                                                         gpu_engine::EngineResources& resources) {
    return std::make_unique<Clarity>(EffectServices{entity, resources, *slots}, *paths);
  });
}

}  // namespace glimmora::posteffect
