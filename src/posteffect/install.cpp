/*
 * Registers the library's effects by name when the runtime installs it. One local registrar, built
 * over the runtime's post-effect catalogue and the engine's material system, takes every
 * registration. Install names some classes directly and gives their extra arguments after the
 * name, such as a description, a form or the file system. The rest go through Add functions that
 * receive the same registrar and choose names and classes themselves.
 */
#include "posteffect/install.h"

#include <string>

#include "core/install.h"
#include "platform/blingeffect/install.h"
#include "platform/corelib/file_system.h"
#include "platform/gpu_engine/install.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/install.h"
#include "platform/tamrixcore/shader_entity.h"
#include "posteffect/antialias/mlaa.h"
#include "posteffect/blur/single_pass_blurs.h"
#include "posteffect/composite/clipart.h"
#include "posteffect/described_effects.h"
#include "posteffect/distort/rgb_separate.h"
#include "posteffect/dither/dither.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/enhance/clarity.h"
#include "posteffect/enhance/smart_enhance.h"
#include "posteffect/glow/adaptive_bloom.h"
#include "posteffect/glow/glare.h"
#include "posteffect/glow/pyramid_bloom.h"
#include "posteffect/glow/screen_space_reflection.h"
#include "posteffect/glyph/glyph.h"
#include "posteffect/registered_effects.h"
#include "posteffect/skin/beauty_smooth.h"
#include "posteffect/skin/skin_stuff.h"
#include "posteffect/stylise/comic.h"
#include "runtime/runtime.h"

namespace glimmora::posteffect {

// The header's extern declaration, read first, gives this constexpr external linkage; without it
// the constant would be internal to this source and other libraries could not list it as a
// dependency. Install fetches its services from the runtime, so the libraries listed here come
// first.
constexpr runtime::Library kLibrary{
    "posteffect",
    {&gpu_engine::kLibrary, &tamrixcore::kLibrary, &blingeffect::kLibrary, &core::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  EffectRegistrar effects(runtime.Get<gpu_engine::PostEffectCatalogue>(),
                          runtime.Get<tamrixcore::Engine>().GetMaterialSystem());
  const corelib::IFileSystem& files = runtime.Get<corelib::IFileSystem>();
  // Passed to one registration, "mlaa"; the file system above goes to several.
  tamrixcore::ShaderEntity& vocabulary = runtime.Get<tamrixcore::ShaderEntity>();
  // The look-up tables.
  AddLookUpTable(effects);
  // The class behind "hald_lut" sits in an unnamed namespace of its own source, so Install calls
  // the function defined beside it.
  AddHaldLookUpTable(effects);
  // One call, two names: "lut_user" and "lut_zelk".
  AddStripLookUpTables(effects);
  // Tone and colour.
  AddAdjustLevel(effects);
  // DescribedEffect serves many names; the constant after the name tells one effect from another.
  effects.Add<DescribedEffect>("brighten_scale", kBrightenScaleEffect);
  effects.Add<DescribedEffect>("brightnessmap", kBrightnessMapEffect);
  AddColorChange(effects);
  effects.Add<DescribedEffect>("gamma_correction", kGammaCorrectionEffect);
  effects.Add<DescribedEffect>("hsladj", kHslAdjustEffect);
  effects.Add<DescribedEffect>("imagematting", kImageMattingEffect);
  effects.AddWithAlpha<DescribedEffect>("invert", kInvertEffect);
  effects.AddWithAlpha<DescribedEffect>("threshold", kThresholdEffect);
  effects.Add<DescribedEffect>("tonemappingACES", kToneMappingAcesEffect);
  AddTunes(effects);
  // Blending.
  AddBlendLayer(effects);
  AddTextureBlends(effects);
  effects.Add<DescribedEffect>("alphachange", kAlphaChangeEffect);
  AddMasking(effects);
  // Compositing and text.
  effects.Add<Clipart>("clipart");
  AddExchanger(effects);
  AddBackwardBlender(effects);
  effects.Add<Glyph>("glyph");
  // Blurs.
  AddFastBlur(effects);
  AddFrameDisplacement(effects);
  effects.Add<DirectionalBlur>("directionalblur");
  effects.Add<DescribedEffect>("gauss", kGaussEffect);
  AddMedianBlur(effects);
  effects.Add<DescribedEffect>("mosaic", kMosaicEffect);
  effects.Add<DescribedEffect>("pdenoise", kPDenoiseEffect);
  AddRadialBlur(effects);
  // Distortions.
  AddLens(effects);
  effects.Add<DescribedEffect>("glitch", kGlitchEffect);
  effects.Add<DescribedEffect>("pixelcut", kPixelCutEffect);
  // The alpha form has a class of its own here, while the described effects name a single class.
  // The name, spelt as it is, ends the script path that entities ask for, so changing it would
  // break those paths.
  effects.AddWithAlpha<RgbSeparate, RgbSeparateAlpha>("rgbseperate");
  effects.AddWithAlpha<DescribedEffect>("turbulentdisplace", kTurbulentDisplaceEffect);
  effects.Add<DescribedEffect>("wavefilter", kWaveFilterEffect);
  AddAtlasEffects(effects);
  // Glows and blooms.
  AddShine(effects);
  effects.Add<Glare>("glare");
  AddShineLight(effects);
  AddChainBlooms(effects);
  effects.Add<PyramidBloom>("advancedbloom", PyramidBloom::Form::kAdvanced);
  AddUpSampleBloom(effects);
  AddGradedBloom(effects);
  // One class under two names; the form picks the variant.
  effects.Add<AdaptiveBloom>("advancedbloom_v2", AdaptiveBloom::Form::kBase);
  effects.Add<AdaptiveBloom>("advancedbloom_v2_HQ", AdaptiveBloom::Form::kHighQuality);
  // The avatar scene's fixed-size bloom: where its module lies, and where the eye-model entry asks for it.
  effects.AddAt<PyramidBloom>("scrs:tamrixutility/posteffect/halvine_blur", PyramidBloom::Form::kFixedSize);
  // AddAt takes a whole script path, whereas a name given to Add goes under the library's common
  // prefix. The two paths differ, so each needs its own entry although class and form are the
  // same.
  effects.AddAt<PyramidBloom>("comm:script/tamrixutility/posteffect/halvine_blur",
                              PyramidBloom::Form::kFixedSize);
  effects.Add<ScreenSpaceReflection>("screen_space_reflection", files);
  // Enhancement.
  effects.Add<SmartEnhance>("smart_enhance");
  effects.Add<Clarity>("clear", files);
  // Dithering and fluid.
  effects.Add<Dither>("dither");
  AddFluid(effects);
  // Skin.
  effects.Add<SkinStuff>("skin_stuff");
  AddFaceAreaEffects(effects);
  AddSmooth(effects);
  effects.AddAt<BeautySmooth>(std::string(kBeautySmoothScript));
  // Anti-aliasing.
  AddFxaa(effects);
  effects.Add<Mlaa>("mlaa", vocabulary);
  // Contours.
  AddContourExtract(effects);
  // Stylisation.
  effects.Add<DescribedEffect>("laplacesharp", kLaplaceSharpEffect);
  AddSkinBright(effects);
  effects.AddWithAlpha<DescribedEffect>("findedge", kFindEdgeEffect);
  effects.Add<DescribedEffect>("toon", kToonEffect, files);
  effects.Add<DescribedEffect>("outline", kOutlineEffect, files);
  effects.Add<DescribedEffect>("outline_expand", kOutlineExpandEffect, files);
  effects.Add<DescribedEffect>("outline_combine", kOutlineCombineEffect, files);
  effects.Add<DescribedEffect>("comic_combine", kComicCombineEffect, files);
  effects.Add<DescribedEffect>("lightdot", kLightDotEffect, files);
  AddMopi(effects, files);
  // LibraryComicLayout() is called here, during installation, so the registration receives the
  // finished layout and not the function.
  effects.Add<Comic>("comic", files, LibraryComicLayout());
}

}  // namespace glimmora::posteffect
