#include "posteffect/install.h"

#include "platform/corelib/file_system.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/shader_entity.h"
#include "posteffect/antialias/antialias_effects.h"
#include "posteffect/blend/blend_effects.h"
#include "posteffect/blur/blur_effects.h"
#include "posteffect/composite/composite_effects.h"
#include "posteffect/contour/contour_extract.h"
#include "posteffect/distort/distort_effects.h"
#include "posteffect/dither/dither.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/enhance/enhance_effects.h"
#include "posteffect/fluid/fluid.h"
#include "posteffect/glow/glow_effects.h"
#include "posteffect/glyph/glyph_effects.h"
#include "posteffect/lut/lut_effects.h"
#include "posteffect/skin/skin_effects.h"
#include "posteffect/stylise/stylise_effects.h"
#include "posteffect/tone/tone_effects.h"
#include "runtime/runtime.h"

namespace glimmora::posteffect {

void Install(runtime::Runtime& runtime) {
  auto& catalogue = runtime.Get<gpu_engine::PostEffectCatalogue>();
  tamrixcore::IMaterialSystem& materials = runtime.Get<tamrixcore::Engine>().GetMaterialSystem();
  RegisterLookUpTableEffects(catalogue, materials);
  RegisterToneEffects(catalogue, materials);
  RegisterBlendEffects(catalogue, materials);
  RegisterCompositeEffects(catalogue, materials);
  RegisterGlyphEffect(catalogue, materials);
  RegisterBlurEffects(catalogue, materials);
  RegisterDistortionEffects(catalogue, materials);
  RegisterGlowEffects(catalogue, materials, runtime.Get<corelib::IFileSystem>());
  RegisterEnhanceEffects(catalogue, materials, runtime.Get<corelib::IFileSystem>());
  RegisterEffect<Dither>(catalogue, materials, "dither");
  RegisterEffect<Fluid>(catalogue, materials, "fluid");
  RegisterSkinEffects(catalogue, materials);
  RegisterAntiAliasingEffects(catalogue, materials, runtime.Get<tamrixcore::ShaderEntity>());
  RegisterEffect<ContourExtract>(catalogue, materials, "contour_extract");
  RegisterStyliseEffects(catalogue, materials, runtime.Get<corelib::IFileSystem>());
}

}  // namespace glimmora::posteffect
