/*
 * Fills the post-effect catalogue with the glow and light effects. Most are registered by short
 * name through RegisterEffect; two have their factories written out here, the halvine blur because
 * it answers to two full paths, and the screen-space reflection because its constructor also takes
 * the file system. Each call of such a factory makes a new effect object.
 */
#include "posteffect/glow/glow_effects.h"

#include "posteffect/effect_catalogue.h"
#include "posteffect/glow/adaptive_bloom.h"
#include "posteffect/glow/chain_bloom.h"
#include "posteffect/glow/glare.h"
#include "posteffect/glow/graded_bloom.h"
#include "posteffect/glow/pyramid_bloom.h"
#include "posteffect/glow/screen_space_reflection.h"
#include "posteffect/glow/shine.h"
#include "posteffect/glow/shine_light.h"
#include "posteffect/glow/upsample_bloom.h"

namespace glimmora::posteffect {

void RegisterGlowEffects(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials,
                         const corelib::IFileSystem& files) {
  RegisterEffect<Shine>(catalogue, materials, "shine");
  RegisterEffect<Glare>(catalogue, materials, "glare");
  RegisterEffect<ShineLight>(catalogue, materials, "shinelight");
  RegisterEffect<ShineLightAlpha>(catalogue, materials, "shinelight_alpha");
  RegisterEffect<TEbloom>(catalogue, materials, "TEbloom");
  RegisterEffect<PlainBloom>(catalogue, materials, "bloom");
  RegisterEffect<CustomBloom>(catalogue, materials, "custom_bloom");
  RegisterEffect<AdvancedBloom>(catalogue, materials, "advancedbloom");
  RegisterEffect<UpSampleBloom>(catalogue, materials, "advancedbloom_upSample");
  RegisterEffect<GradedBloom>(catalogue, materials, "advancedbloom_upSample_zelk");
  RegisterEffect<AdvancedBloomV2>(catalogue, materials, "advancedbloom_v2");
  RegisterEffect<AdvancedBloomV2HQ>(catalogue, materials, "advancedbloom_v2_HQ");
  // The factories run after this function has returned, so they capture this pointer by value; the
  // material system must live as long as effects can still be made.
  tamrixcore::IMaterialSystem* slots = &materials;
  // The avatar scene's fixed-size bloom: where its module lies, and where the eye-model entry asks for it.
  for (const char* path :
       {"scrs:tamrixutility/posteffect/halvine_blur", "comm:script/tamrixutility/posteffect/halvine_blur"})
    catalogue.Register(path,
                       [slots](tamrixcore::PostEffectEntity& entity, gpu_engine::EngineResources& resources) {
                         // The entity and the resources are those of the call, so effects made
                         // from one path share only the material system.
                         return std::make_unique<HalvineBlur>(EffectServices{entity, resources, *slots});
                       });
  // The same lifetime rule holds for the file system, which the reflection effect receives by
  // dereferencing this pointer.
  const corelib::IFileSystem* paths = &files;
  catalogue.Register(
      ScriptPath("screen_space_reflection"),
      [slots, paths](tamrixcore::PostEffectEntity& entity, gpu_engine::EngineResources& resources) {
        return std::make_unique<ScreenSpaceReflection>(EffectServices{entity, resources, *slots}, *paths);
      });
}

}  // namespace glimmora::posteffect
