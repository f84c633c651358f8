#include "posteffect/stylise/stylise_effects.h"

#include "posteffect/effect_catalogue.h"
#include "posteffect/stylise/comic.h"
#include "posteffect/stylise/laplace_sharpen.h"
#include "posteffect/stylise/mopi.h"
#include "posteffect/stylise/skin_bright.h"

namespace glimmora::posteffect {

void RegisterStyliseEffects(gpu_engine::PostEffectCatalogue& catalogue,
                            tamrixcore::IMaterialSystem& materials, const corelib::IFileSystem& files) {
  RegisterEffect<LaplaceSharpen>(catalogue, materials, "laplacesharp");
  RegisterEffect<SkinBright>(catalogue, materials, "skinbright");
  tamrixcore::IMaterialSystem* slots = &materials;
  const corelib::IFileSystem* paths = &files;
  catalogue.Register(ScriptPath("mopi"), [slots, paths](tamrixcore::PostEffectEntity& entity,
                                                        gpu_engine::EngineResources& resources) {
    return std::make_unique<Mopi>(EffectServices{entity, resources, *slots}, *paths);
  });
  catalogue.Register(ScriptPath("comic"), [slots, paths](tamrixcore::PostEffectEntity& entity,
                                                         gpu_engine::EngineResources& resources) {
    return std::make_unique<Comic>(EffectServices{entity, resources, *slots}, *paths, LibraryComicLayout());
  });
}

}  // namespace glimmora::posteffect
