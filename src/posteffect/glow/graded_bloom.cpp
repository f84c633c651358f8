/*
 * Draws a bloom with colour grading and a vignette as a fixed chain of passes over seven
 * materials. Initialize makes the materials, targets, parameter slots and field defaults in four
 * steps that follow the order of the passes; DrawPasses then fills the targets one after another,
 * each pass reading what earlier ones left. Scene is read only by the first pass and Output is
 * written only by the last. Script fields are read again every frame inside the pass that uses
 * them, while the look-up strip stays bound to its material until another replaces it.
 */
#include "posteffect/registered_effects.h"

#include <array>

#include "posteffect/effect.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/glow/material_passes_effect.h"
#include "posteffect/passes.h"
#include "posteffect/texture_field.h"
#include "value/table.h"

namespace glimmora::posteffect {
namespace {

// Indexed by the Material enum of the class, so the order here and there must change together:
// entry 3, for example, is the blur and entry 6 the final step.
constexpr std::array<const char*, 7> kMaterials = {"comm:documents/zelk_matetial/zelkPostEffect3.material",
                                                   "comm:documents/zelk_matetial/zelkPostEffect3-1.material",
                                                   "comm:documents/zelk_matetial/zelkPostEffect3-2.material",
                                                   "comm:documents/zelk_matetial/zelkPostEffect3-3.material",
                                                   "comm:documents/zelk_matetial/zelkPostEffect4.material",
                                                   "comm:documents/zelk_matetial/zelkPostEffect7.material",
                                                   "comm:documents/zelk_matetial/zelkPostEffect8.material"};
constexpr const char* kLookUp = "comm:documents/texture/posteffect/cel_lut.png";
constexpr int kQueue = 310;
// The steps of the three down-sampling and blurring stages.
constexpr std::array<maths::vector2, 3> kDownSampleParas = {maths::vector2(0.00326f, 0.00156f),
                                                            maths::vector2(0.00654f, 0.00313f),
                                                            maths::vector2(0.01316f, 0.00629f)};
// Each blur step equals the down-sampling step of the next stage, as in 0.00654 for the first blur
// and the second down-sampling; the blur of a stage reads a level half the size of its
// down-sampling input.
constexpr std::array<maths::vector2, 3> kBlurParas = {maths::vector2(0.00654f, 0.00313f),
                                                      maths::vector2(0.01316f, 0.00629f),
                                                      maths::vector2(0.02632f, 0.01266f)};
// The look-up strip as a file loads by default (repeat, linear), its pixels kept.
constexpr TextureLoad kLookUpLoad{tamrixcore::TW_REPEAT, tamrixcore::TW_REPEAT, tamrixcore::TF_LINEAR,
                                  tamrixcore::TF_LINEAR, true};

// Packs the three steps into a list value in stage order, the form in which they are set as script
// fields.
value::Value ParasTable(const std::array<maths::vector2, 3>& paras) {
  return value::Value(
      value::Table::List({value::Value(paras[0]), value::Value(paras[1]), value::Value(paras[2])}));
}

// "advancedbloom_upSample_zelk" (queue 310, field `Queue`): a floating-point bloom over a four-level
// pyramid, graded through a strip look-up texture, with a vignette and a last linear-to-gamma step.
// Thirteen passes a frame, (w, h) = `fbosize`, every target PF_RG11B10FLOAT:
//
//   1      the working image of Scene, full size (prefilterRT);
//   2      down to 1/2 with the tuning Params = (bloomSoftKnee, bloomClamp, bloomThreshold,
//          bloomUserIntensity);
//   3..8   three stages k = 2, 3, 4: down-sampling level k-1 into level k, then blurring level k into
//          its blur target, SourceTex_TexelSize = (the fixed step of the stage, the input's size);
//   9..11  the up chain from the two smallest blurred levels, the blurred quarter and the unblurred
//          half, ending at 1/2;
//   12     bloom over the working image, graded by _InternalLut (Lut_Params), the vignette;
//   13     into Output, linear to gamma while `enablelinear2gamma` holds.
//
// The steps of stages 2..4 are constants (downSampleParas, blurParas), not the view's. The look-up
// texture (`LutTexEntity`, the cel strip loaded at Initialize) is bound only when it differs from
// the one bound last (`LastLutTexEntity`); an absent or unreadable one leaves the last bound.
class GradedBloom final : public MaterialPassesEffect<7> {
 public:
  using MaterialPassesEffect::MaterialPassesEffect;

  // Returns the queue number even when a material could not be made; that failure is recorded in
  // ready_ alone.
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override {
    KeepFboSize(size);
    SetField("Queue", value::Int(kQueue));
    SetField("iterations", value::Num(4));
    SetField("factor", value::Num(2));
    // One slot number serves the input texture of all seven materials, so it is made before any of
    // the steps below.
    sourceSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_SourceTex");
    // Must be set before the four steps, since MakeMaterial only ever lowers it; set afterwards it
    // would hide a failed material.
    ready_ = true;
    InitializePrefilter(host, size);
    InitializeDownSampleBlur(host, size);
    InitializeBloomLut(host, size);
    InitializeFinal(host);
    return kQueue;
  }

  // Expects Initialize to have made the targets and slots. The order of the passes is fixed by
  // their inputs: no target is read before the pass that fills it in the same frame.
  void DrawPasses(gpu::RenderContext& context, gpu::RenderTargetHandle scene,
                  gpu::RenderTargetHandle output) override {
    EffectHost& host = Host();
    const float w = fbosize_.x, h = fbosize_.y;
    Pass(context, prefilter_, kPrefilter, [&] {
      host.SetParameter(passes_[kPrefilter].material, sourceSlot_,
                        gpu::UniformValue(host.GetAttachment(scene, tamrixcore::TA_COLOR_0)));
    });
    Pass(context, downSample_[0], kDownSampleAndTune, [&] {
      SetTexture(kDownSampleAndTune, sourceSlot_, prefilter_);
      // The component order is the order of the names in the tuning array of
      // InitializeDownSampleBlur, and knobs_ uses the same indices. With the defaults the shader
      // gets (0.5675, 65472, 0.69207, 0.34604).
      host.SetParameter(
          passes_[kDownSampleAndTune].material, paramsSlot_,
          gpu::UniformValue(maths::vector4(fields_.Scalar(host, "bloomSoftKnee", knobs_[0]),
                                           fields_.Scalar(host, "bloomClamp", knobs_[1]),
                                           fields_.Scalar(host, "bloomThreshold", knobs_[2]),
                                           fields_.Scalar(host, "bloomUserIntensity", knobs_[3]))));
    });
    // Stage k = 2, 3, 4: level k-1 down into level k, then level k blurred.
    float scale = 0.5f;  // the input's fraction, 0.5^(k-1)
    // The scale halves once per stage and describes the input, not the target. At 1280 by 720 the
    // first stage reads a 640 by 360 level, the second 320 by 180 and the third 160 by 90.
    for (std::size_t stage = 0; stage < 3; ++stage, scale *= 0.5f) {
      // The input is the unblurred level of the stage before; the blurred copies are kept aside
      // for the up chain and never feed a smaller level.
      Pass(context, downSample_[stage + 1], kDownSample, [&] {
        SetTexture(kDownSample, sourceSlot_, downSample_[stage]);
        const maths::vector2 step = kDownSampleParas[stage];
        host.SetParameter(passes_[kDownSample].material, texelSlot_,
                          gpu::UniformValue(maths::vector4(step.x, step.y, w * scale, h * scale)));
      });
      // The blur needs a target of its own, because a pass cannot sample the texture it draws into
      // and the next stage still wants the unblurred level.
      Pass(context, blur_[stage], kBlur, [&] {
        SetTexture(kBlur, sourceSlot_, downSample_[stage + 1]);
        const maths::vector2 step = kBlurParas[stage];
        // The blur reads the level just made, half the size of this stage's input, hence the extra
        // 0.5: 320 by 180 in the first stage of a 1280 by 720 view.
        host.SetParameter(
            passes_[kBlur].material, texelSlot_,
            gpu::UniformValue(maths::vector4(step.x, step.y, w * scale * 0.5f, h * scale * 0.5f)));
      });
    }
    // Each entry is (target, texture of the target's own size, texture of half that size). The
    // sizes run 1/8 from 1/8 and 1/16, then 1/4 from 1/4 and 1/8, then 1/2 from 1/2 and 1/4. The
    // order matters, since the second and third entries read the target filled just before them.
    const std::array<std::tuple<gpu::RenderTargetHandle, gpu::RenderTargetHandle, gpu::RenderTargetHandle>, 3>
        up = {std::tuple{upSample_[2], blur_[1], blur_[2]}, std::tuple{upSample_[1], blur_[0], upSample_[2]},
              std::tuple{upSample_[0], downSample_[0], upSample_[1]}};
    for (const auto& [into, source, lowMip] : up) {
      Pass(context, into, kUpSample, [&] {
        SetTexture(kUpSample, sourceSlot_, source);
        SetTexture(kUpSample, lowMipSlot_, lowMip);
      });
    }
    // Joins the full-size working image with the half-size result of the up chain. It draws into a
    // target of its own so that the final step can sample the finished picture while writing
    // Output.
    Pass(context, bloomLut_, kBloomLut, [&] {
      const gpu::MaterialHandle m = passes_[kBloomLut].material;
      SetTexture(kBloomLut, sourceSlot_, prefilter_);
      SetTexture(kBloomLut, bloomSlot_, upSample_[0]);
      // Has to come before the test of lastLut_ below, so that a strip bound for the first time is
      // already graded with in this frame.
      BindLookUp();
      const maths::vector3 colour = fields_.Vector3(host, "bloomColor", bloomColor_);
      // Intensity comes first and the colour after it: the defaults give (1, 1.09732, 0.97371,
      // 0.97371).
      host.SetParameter(
          m, bloomParamsSlot_,
          gpu::UniformValue(maths::vector4(fields_.Scalar(host, "bloomIntensity", bloomIntensity_), colour.x,
                                           colour.y, colour.z)));
      host.SetParameter(m, rgbmSlot_,
                        gpu::UniformValue(fields_.Bool(host, "bloomFastMode", fastMode_) ? 1.0f : 0.0f));
      // With no strip ever bound (the image could not be read) the grade is left out rather than
      // sampling nothing into black.
      maths::vector4 lut = fields_.Vector4(host, "lutParas", lutParas_);
      // Only the local copy is changed, so the script's own fourth component takes effect again as
      // soon as a strip is bound.
      if (!lastLut_) lut.w = 0.0f;
      host.SetParameter(m, lutParamsSlot_, gpu::UniformValue(lut));
      const maths::vector3 vignette = fields_.Vector3(host, "vignetteColor", vignetteColor_);
      host.SetParameter(
          m, vignette1Slot_,
          gpu::UniformValue(maths::vector4(vignette.x, vignette.y, vignette.z,
                                           fields_.Scalar(host, "vignetteIntensity", vignetteIntensity_))));
      const maths::vector2 centre = fields_.Vector2(host, "vignetteCenter", vignetteCenter_);
      // The switch travels as a number in the third component; with the defaults the shader gets
      // (0.5, 0.5, 0, 1), a centred vignette that is off.
      host.SetParameter(
          m, vignette2Slot_,
          gpu::UniformValue(maths::vector4(
              centre.x, centre.y, fields_.Bool(host, "vignetteEnable", vignetteEnable_) ? 1.0f : 0.0f,
              fields_.Scalar(host, "vignetteRoundness", vignetteRoundness_))));
    });
    Pass(context, output, kFinal, [&] {
      SetTexture(kFinal, sourceSlot_, bloomLut_);
      // The full view size, which is also the size of the input bloomLut_; the last two components
      // are left at zero.
      host.SetParameter(passes_[kFinal].material, sourceSizeSlot_,
                        gpu::UniformValue(maths::vector4(w, h, 0.0f, 0.0f)));
      host.SetParameter(
          passes_[kFinal].material, linearToGammaSlot_,
          gpu::UniformValue(fields_.Bool(host, "enablelinear2gamma", linearToGamma_) ? 1.0f : 0.0f));
    });
    // Closes the pass that is still open, if there is one, so that the caller gets the context
    // back outside a render pass.
    if (context.InPass()) context.EndRenderPass();
  }

 private:
  // The values index both kMaterials and passes_, so they must stay contiguous from zero and match
  // the seven of the base class.
  enum Material { kPrefilter, kDownSampleAndTune, kDownSample, kBlur, kUpSample, kBloomLut, kFinal };
  void InitializePrefilter(EffectHost& host, maths::vector2 size) {
    MakeMaterial(host, kPrefilter);
    prefilter_ = MakeFloatTarget(host, size, 1.0f);
  }

  // Prepares everything between the working image and the finished half-size bloom: the tuning
  // fields, the three materials for going down, blurring and going up, and the pyramid targets.
  void InitializeDownSampleBlur(EffectHost& host, maths::vector2 size) {
    SetField("downSampleParas", ParasTable(kDownSampleParas));
    SetField("blurParas", ParasTable(kBlurParas));
    MakeMaterial(host, kDownSampleAndTune);
    paramsSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "Params");
    const std::array<const char*, 4> tuning = {"bloomSoftKnee", "bloomClamp", "bloomThreshold",
                                               "bloomUserIntensity"};
    for (std::size_t i = 0; i < tuning.size(); ++i) {
      // knobs_ starts from the defaults so that the first frame already has a value to pass along
      // with each field read.
      knobs_[i] = tuning_[static_cast<int>(i)];
      SetDefault(tuning[i], value::Value(maths::vector1{knobs_[i]}));
      host.RegisterScriptParameter(tuning[i]);
    }
    MakeMaterial(host, kDownSample);
    float s = 1.0f;
    // The scale is halved before each call, so the four levels come out at 1/2, 1/4, 1/8 and 1/16;
    // DrawPasses relies on level k + 1 being half of level k.
    for (auto& target : downSample_) target = MakeFloatTarget(host, size, s *= 0.5f);
    MakeMaterial(host, kUpSample);
    s = 1.0f;
    for (auto& target : upSample_) target = MakeFloatTarget(host, size, s *= 0.5f);
    MakeMaterial(host, kBlur);
    // Starting at one half makes the first blur target 1/4, the size of downSample_[1]; the
    // half-size level is not blurred and has no target here.
    s = 0.5f;
    for (auto& target : blur_) target = MakeFloatTarget(host, size, s *= 0.5f);
    lowMipSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_SourceTexLowMip");
    texelSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "SourceTex_TexelSize");
  }

  void InitializeBloomLut(EffectHost& host, maths::vector2 size) {
    // A strip that cannot be loaded leaves the field without this default but does not stop the
    // effect. The field is registered either way, so a script can still supply a strip later.
    if (tamrixcore::TexturePtr lut = host.LoadTexture(kLookUp, kLookUpLoad)) {
      SetDefault("LutTexEntity", value::Value(lut));
    }
    host.RegisterScriptParameter("LutTexEntity");
    MakeMaterial(host, kBloomLut);
    bloomLut_ = MakeFloatTarget(host, size, 1.0f);
    // Pairs each slot member with its shader name, so a new parameter of this material needs one
    // more pair here and a SetParameter call in its pass.
    for (const auto& [slot, name] :
         {std::pair{&bloomSlot_, "_Bloom_Texture"}, std::pair{&lutSlot_, "_InternalLut"},
          std::pair{&bloomParamsSlot_, "Bloom_Params"}, std::pair{&rgbmSlot_, "Bloom_RGBM"},
          std::pair{&lutParamsSlot_, "Lut_Params"}, std::pair{&vignette1Slot_, "Vignette_Params1"},
          std::pair{&vignette2Slot_, "Vignette_Params2"}})
      *slot = host.NewParameterSlot(tamrixcore::UNIFORM, name);
    // The defaults come from the member initialisers, which keeps the starting field values and
    // the values held by the class the same.
    SetDefault("bloomIntensity", value::Value(maths::vector1{bloomIntensity_}));
    SetDefault("bloomColor", value::Value(bloomColor_));
    SetDefault("bloomFastMode", value::Value::boolean(fastMode_));
    SetDefault("lutParas", value::Value(lutParas_));
    SetDefault("vignetteColor", value::Value(vignetteColor_));
    SetDefault("vignetteIntensity", value::Value(maths::vector1{vignetteIntensity_}));
    SetDefault("vignetteCenter", value::Value(vignetteCenter_));
    SetDefault("vignetteEnable", value::Value::boolean(vignetteEnable_));
    SetDefault("vignetteRoundness", value::Value(maths::vector1{vignetteRoundness_}));
    for (const char* field : {"bloomIntensity", "bloomColor", "bloomFastMode", "lutParas", "vignetteColor",
                              "vignetteIntensity", "vignetteCenter", "vignetteEnable", "vignetteRoundness"})
      host.RegisterScriptParameter(field);
  }

  void InitializeFinal(EffectHost& host) {
    MakeMaterial(host, kFinal);
    sourceSizeSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "SourceSize");
    linearToGammaSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "EnableLinear2Gamma");
    SetDefault("enablelinear2gamma", value::Value::boolean(linearToGamma_));
    host.RegisterScriptParameter("enablelinear2gamma");
  }

  // Makes one material from its path and folds the outcome into ready_, which stays true only if
  // every material so far was made.
  void MakeMaterial(EffectHost& host, Material material) {
    // Make stands left of the && on purpose of order: swapped, the first failure would
    // short-circuit and the materials after it would not be attempted.
    ready_ = passes_[material].Make(host, kMaterials[material]) && ready_;
  }

  // Binds the script's strip to the grading material only when it changes. The three early returns
  // all leave the earlier binding and lastLut_ as they were, so a nil field or an unreadable image
  // keeps the grade in use.
  void BindLookUp() {
    EffectHost& host = Host();
    const value::Value field = Field("LutTexEntity");
    if (field.isNil()) return;
    const tamrixcore::TexturePtr lut = lut_.Read(host, field);
    // Tested before anything is written, so an empty texture never replaces a strip that is
    // already bound.
    if (!lut || lut == lastLut_) return;
    host.SetParameter(passes_[kBloomLut].material, lutSlot_, value::Value(lut));
    // Updated together with the binding: lastLut_ must name the texture the material really holds,
    // because both the skip above and the grade switch in DrawPasses depend on it.
    lastLut_ = lut;
    SetField("LastLutTexEntity", value::Value(lut));
  }

  gpu::RenderTargetHandle prefilter_, bloomLut_;
  std::array<gpu::RenderTargetHandle, 4> downSample_{};  // 1/2 .. 1/16
  std::array<gpu::RenderTargetHandle, 3> blur_{};        // 1/4 .. 1/16
  std::array<gpu::RenderTargetHandle, 3> upSample_{};    // 1/2 .. 1/8
  // Empty until a first strip has been bound, which DrawPasses takes as the sign to leave the
  // grade out.
  tamrixcore::TexturePtr lastLut_;
  TextureField lut_;
  // Defaults in the order soft knee, clamp, threshold, user intensity, copied into knobs_ at
  // Initialize.
  maths::vector4 tuning_{0.5675f, 65472.0f, 0.69207f, 0.34604f};
  float bloomIntensity_ = 1.0f, vignetteIntensity_ = 0.0f, vignetteRoundness_ = 1.0f;
  maths::vector3 bloomColor_{1.09732f, 0.97371f, 0.97371f}, vignetteColor_{0.0f, 0.0f, 0.0f};
  maths::vector4 lutParas_{0.00391f, 0.0625f, 15.0f, 1.07177f};
  maths::vector2 vignetteCenter_{0.5f, 0.5f};
  bool fastMode_ = false, vignetteEnable_ = false, linearToGamma_ = true;
  std::array<float, 4> knobs_{};  // the four tuning fields as last read
  int sourceSlot_ = 0, paramsSlot_ = 0, lowMipSlot_ = 0, texelSlot_ = 0, bloomSlot_ = 0, lutSlot_ = 0;
  int bloomParamsSlot_ = 0, rgbmSlot_ = 0, lutParamsSlot_ = 0, vignette1Slot_ = 0, vignette2Slot_ = 0;
  int sourceSizeSlot_ = 0, linearToGammaSlot_ = 0;
};

}  // namespace

// The class sits in an unnamed namespace, so other source files reach it through this function and
// not by its type.
void AddGradedBloom(EffectRegistrar& effects) {
  effects.Add<GradedBloom>("advancedbloom_upSample_zelk");
}

}  // namespace glimmora::posteffect
