/*
 * Bends an overlay by a blurred grey map of the picture and blends it back over that picture.
 * Initialize builds the stages in drawing order and gives up on the first that fails; Process then
 * runs them each frame, every stage leaving its result in a render target that the next one reads.
 * Settings are read from the script fields on each frame, with the last readable value kept in a
 * member as fallback. The x and y blur passes and their steps come from GaussianStepsEffect.
 */
#include "posteffect/registered_effects.h"

#include <optional>

#include "platform/gpu/device.h"
#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/alpha_after_initialize.h"
#include "posteffect/asset_paths.h"
#include "posteffect/blur/gaussian_steps_effect.h"
#include "posteffect/effect.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

constexpr int kQueue = 100;

// Wraps a float as a one-component vector, the form in which this effect sets both its numeric
// fields and its named material parameters.
value::Value V1(float x) {
  return value::Value(maths::vector1{x});
}

// "framedisp" (queue 100) and "framedisp_alpha": an overlay bent by the picture under it. Four
// stages a frame, each a pass with a colour clear:
//
//   grey       the picture (or `SourceTex` once a caller has put another texture object there) made
//              grey by `Brightness`, `Saturation` and `Contrast`, into GreyRT (ST_SWAP_A);
//   blur       n = max(ceil(`Blurriness` / 4), 1) pairs of Gaussian passes, x into GuassXRT
//              (ST_SWAP_B) then y into GuassYRT (ST_SWAP_C), with the shrinking steps of
//              step_schedule.h;
//   displace   `FrameTex` displaced by the blurred grey map, `HorizontalOffset` and `VerticalOffset`
//              its strengths, into DistRT (ST_SWAP_D);
//   blend      the displaced overlay over the picture by the blend-mode material, `BlendMode`
//              (default 2, Add) at `BlendOpacity` (default 2.0, unscaled: the filter's `strength`
//              is not read), into Output.
//
// That is 2n + 3 draws. `Source` is published without a value and never read. The variant clears
// POST_EFFECT_ALPHA on every material but the grey one.
class FrameDisplacement : public GaussianStepsEffect {
 public:
  using GaussianStepsEffect::GaussianStepsEffect;

  // Returns the queue number, or nullopt as soon as a texture or material can't be had.
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override {
    SetField("Queue", value::Int(kQueue));
    // Kept as a marker and not changed afterwards: while `SourceTex` still holds this very object,
    // _DrawGreyPass takes the picture instead.
    LastSourceTex = host.LoadTexture(kBlankTexture);
    if (!LastSourceTex) return std::nullopt;
    SetField("SourceTex", value::Value(LastSourceTex));
    // Both slots must exist before the _Init calls below, which write POST_EFFECT_ALPHA through
    // alphaSlot_.
    alphaSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "POST_EFFECT_ALPHA");
    diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    host.RegisterScriptParameter("SourceTex");
    host.RegisterScriptParameter("Source");
    // The || chain stops at the first stage that fails, so the later ones are not built.
    if (!_InitGreyPass(host, size) || !_InitBlurPass(host, size) || !_InitDispPass(host, size) ||
        !_InitBlendPass(host, size))
      return std::nullopt;
    return kQueue;
  }

  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    // Without blur steps no stage runs and output is not written.
    if (!HasSteps()) return;
    // The order is fixed by the targets: GreyRT feeds the blur, GuassYRT the displacement and
    // DistRT the blend. The scene is read at both ends, in the grey pass and again in the blend.
    _DrawGreyPass(context, scene);
    _DrawBlurPass(context);
    _DrawDisplacementPass(context);
    _DrawBlendPass(context, scene, output);
  }

 protected:
  // POST_EFFECT_ALPHA of the displacement, both blur and the blend materials.
  void SetAlpha(EffectHost& host, float alpha) {
    // Replaces the 1.0 written by the _Init methods, so it has to run after them, when the
    // materials exist. The grey material gets no alpha from this class.
    for (const QuadPass* stage : {&displace_, &across_, &down_, &blend_})
      host.SetParameter(stage->material, alphaSlot_, gpu::UniformValue(alpha));
  }

 private:
  bool _InitGreyPass(EffectHost& host, maths::vector2 size) {
    for (const char* field : {"Brightness", "Saturation", "Contrast"}) SetField(field, V1(1.0f));
    if (!grey_.Make(host, kGreyDisplacementMaterial)) return false;
    GreyRT = host.CreateRenderTarget(tamrixcore::ST_SWAP_A, size);
    for (const char* field : {"Brightness", "Saturation", "Contrast"}) host.RegisterScriptParameter(field);
    return true;
  }

  bool _InitBlurPass(EffectHost& host, maths::vector2 size) {
    SetField("Blurriness", V1(1.0f));
    const int stepSlot = host.NewParameterSlot(tamrixcore::UNIFORM, "GAUSSIAN_STEP");
    // One material path but two separate passes, because _DrawBlurPass binds a different input
    // texture to each.
    if (!across_.Make(host, kGaussianBlurMaterial) || !down_.Make(host, kGaussianBlurMaterial)) return false;
    MakeSteps(host, stepSlot, size);
    for (const QuadPass* stage : {&across_, &down_})
      host.SetParameter(stage->material, alphaSlot_, gpu::UniformValue(1.0f));
    // Two targets are needed, since each y pass reads GuassXRT while it writes GuassYRT and the
    // next x pass does the reverse.
    GuassXRT = host.CreateRenderTarget(tamrixcore::ST_SWAP_B, size);
    GuassYRT = host.CreateRenderTarget(tamrixcore::ST_SWAP_C, size);
    host.RegisterScriptParameter("Blurriness");
    return true;
  }

  bool _InitDispPass(EffectHost& host, maths::vector2 size) {
    SetField("VerticalOffset", V1(0.0f));
    SetField("HorizontalOffset", V1(0.0f));
    // Gives _DrawDisplacementPass a texture to bind even if `FrameTex` is emptied before the first
    // frame.
    frameTex_ = host.LoadTexture(kBlankTexture);
    if (!frameTex_) return false;
    SetField("FrameTex", value::Value(frameTex_));
    if (!displace_.Make(host, kFrameDisplacementMaterial)) return false;
    DistRT = host.CreateRenderTarget(tamrixcore::ST_SWAP_D, size);
    host.SetParameter(displace_.material, alphaSlot_, gpu::UniformValue(1.0f));
    for (const char* field : {"FrameTex", "VerticalOffset", "HorizontalOffset"})
      host.RegisterScriptParameter(field);
    return true;
  }

  bool _InitBlendPass(EffectHost& host, maths::vector2) {
    SetField("BlendMode", V1(2.0f));
    SetField("BlendOpacity", V1(2.0f));
    if (!blend_.Make(host, kBlendModeMaterial)) return false;
    host.SetParameter(blend_.material, alphaSlot_, gpu::UniformValue(1.0f));
    host.RegisterScriptParameter("BlendMode");
    host.RegisterScriptParameter("BlendOpacity");
    return true;
  }

  void _DrawGreyPass(gpu::RenderContext& context, gpu::RenderTargetHandle scene) {
    EffectHost& host = Host();
    const tamrixcore::TexturePtr source = Field("SourceTex").asHandleOf<tamrixcore::TextureEntity>();
    // The test is by object, not by content. An empty field, or the default texture put back,
    // selects the picture again; another texture object replaces it as the source of the grey map
    // only, since the blend still uses the scene.
    if (source && source != LastSourceTex)
      host.SetParameter(grey_.material, "_MainTex", value::Value(source));
    else
      host.Device().SetParameter(grey_.material, "_MainTex",
                                 gpu::UniformValue(host.GetAttachment(scene, tamrixcore::TA_COLOR_0)));
    host.SetParameter(grey_.material, "_Brightness", V1(Scalar("Brightness", brightness_)));
    host.SetParameter(grey_.material, "_Saturation", V1(Scalar("Saturation", saturation_)));
    host.SetParameter(grey_.material, "_Contrast", V1(Scalar("Contrast", contrast_)));
    grey_.Draw(context, GreyRT);
  }

  void _DrawBlurPass(gpu::RenderContext& context) {
    EffectHost& host = Host();
    // By the formula above, a `Blurriness` of 9 gives ceil(9 / 4) = 3 pairs, so 6 blur draws and 9
    // draws in the whole frame.
    const float scaled = Scalar("Blurriness", blurriness_) * BLURRINESS_SCALER;
    gpu::RenderTargetHandle input = GreyRT;
    const int count = static_cast<int>(_GetCount(scaled));
    for (int pass = 1; pass <= count; ++pass) {
      // Has to come before the two draws, as the step size depends on the number of the pass.
      _UpdateStepsize(scaled, pass);
      host.SetParameter(across_.material, diffuseSlot_,
                        gpu::UniformValue(host.GetAttachment(input, tamrixcore::TA_COLOR_0)));
      across_.Draw(context, GuassXRT);
      host.SetParameter(down_.material, diffuseSlot_,
                        gpu::UniformValue(host.GetAttachment(GuassXRT, tamrixcore::TA_COLOR_0)));
      down_.Draw(context, GuassYRT);
      // The first pair reads GreyRT, later pairs the result of the one before. With two pairs the
      // path is GreyRT, GuassXRT, GuassYRT, GuassXRT, GuassYRT, so the result ends in GuassYRT
      // whatever the count.
      input = GuassYRT;
    }
  }

  void _DrawDisplacementPass(gpu::RenderContext& context) {
    EffectHost& host = Host();
    host.Device().SetParameter(displace_.material, "_GreyTex",
                               gpu::UniformValue(host.GetAttachment(GuassYRT, tamrixcore::TA_COLOR_0)));
    // An empty `FrameTex` leaves the last texture in use, held by frameTex_. This differs from
    // `SourceTex`, where an empty field falls back to the picture.
    if (const tamrixcore::TexturePtr frame = Field("FrameTex").asHandleOf<tamrixcore::TextureEntity>())
      frameTex_ = frame;
    host.SetParameter(displace_.material, "_FrameTex", value::Value(frameTex_));
    host.SetParameter(displace_.material, "_VerticalOffset", V1(Scalar("VerticalOffset", vertical_)));
    host.SetParameter(displace_.material, "_HorizontalOffset", V1(Scalar("HorizontalOffset", horizontal_)));
    displace_.Draw(context, DistRT);
  }

  // The only stage that writes output. It takes the untouched scene as the base and DistRT as the
  // layer over it.
  void _DrawBlendPass(gpu::RenderContext& context, gpu::RenderTargetHandle scene,
                      gpu::RenderTargetHandle output) {
    EffectHost& host = Host();
    host.Device().SetParameter(blend_.material, "_MainTex",
                               gpu::UniformValue(host.GetAttachment(scene, tamrixcore::TA_COLOR_0)));
    host.Device().SetParameter(blend_.material, "_BlendTex",
                               gpu::UniformValue(host.GetAttachment(DistRT, tamrixcore::TA_COLOR_0)));
    host.SetParameter(blend_.material, "_BlendMode", V1(Scalar("BlendMode", mode_)));
    host.SetParameter(blend_.material, "_BlendOpacity", V1(Scalar("BlendOpacity", opacity_)));
    blend_.Draw(context, output);
  }

  // Reads a field as a number and stores it in `kept`, the caller's member; if the field holds no
  // usable number, the stored one is returned. If `Contrast` was 1.5 and is then emptied, later
  // frames go on with 1.5.
  float Scalar(const char* field, float& kept) const {
    if (auto value = ScalarOf(Field(field))) kept = *value;
    return kept;
  }

  QuadPass grey_;
  QuadPass displace_;
  QuadPass blend_;
  int alphaSlot_ = 0;
  int diffuseSlot_ = 0;
  tamrixcore::TexturePtr LastSourceTex;
  tamrixcore::TexturePtr frameTex_;
  // Each stage has its own scratch target, ST_SWAP_A to ST_SWAP_D in the order of these four, so
  // no stage overwrites a map that is still to be read.
  gpu::RenderTargetHandle GreyRT;
  gpu::RenderTargetHandle GuassXRT;
  gpu::RenderTargetHandle GuassYRT;
  gpu::RenderTargetHandle DistRT;
  // These start values equal the defaults that the _Init methods put in the fields, and count only
  // until a field has first been read as a number. A changed default belongs in both places.
  float brightness_ = 1.0f;
  float saturation_ = 1.0f;
  float contrast_ = 1.0f;
  float blurriness_ = 1.0f;
  float vertical_ = 0.0f;
  float horizontal_ = 0.0f;
  float mode_ = 2.0f;
  float opacity_ = 2.0f;
};

}  // namespace

// Registers the effect together with its alpha variant, which wraps the same class.
void AddFrameDisplacement(EffectRegistrar& effects) {
  effects.AddWithAlpha<FrameDisplacement, AlphaAfterInitialize<FrameDisplacement>>("framedisp");
}

}  // namespace glimmora::posteffect
