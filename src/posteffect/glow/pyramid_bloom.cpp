/*
 * Draws a bloom in one of two forms that share the same chain of targets and the same Process.
 * Initialize makes the slots, materials, drawables and targets and decides whether the effect is
 * ready; Process then reads the tuning fields and walks the pyramid, each draw reading what an
 * earlier one left in its target. Begin and Draw hide how the forms differ in opening and closing
 * a pass, so the two have to be called as a pair. Sampling offsets come from the kept size rather
 * than from the targets, which ties the constants in Process to the fractions in MakeTargets.
 */
#include "posteffect/glow/pyramid_bloom.h"

#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

// Both path lists follow the order of Material, because materials_ and drawables_ are indexed by
// it: kBlurT first, kFinal last.
constexpr std::array<const char*, 6> kAdvancedMaterials = {
    "comm:documents/halvine_bloom/halvine_blurT.material",
    "comm:documents/halvine_bloom/halvine_blurH.material",
    "comm:documents/halvine_bloom/halvine_blurV.material",
    "comm:documents/halvine_bloom/halvine_blur.material",
    "comm:documents/halvine_bloom/halvine_bloomcombine.material",
    "comm:documents/halvine_bloom/halvine_bloom.material"};
constexpr std::array<const char*, 6> kFixedMaterials = {
    "test:material/halvine_blurT.material",        "test:material/halvine_blurH.material",
    "test:material/halvine_blurV.material",        "test:material/halvine_blur.material",
    "test:material/halvine_bloomcombine.material", "test:material/halvine_bloom.material"};
constexpr const char* kCurve = "docs:halvine3d/dollmaterial/Curvetex.png";
const maths::vector2 kWorkingSize(544.0f, 960.0f);
constexpr int kQueue = 100;

}  // namespace

// Returns the queue number that it also stores in the field. The form is settled before this runs,
// and it selects the size, the material paths, the kind of `bloomparam` and whether fields are
// published.
std::optional<int> PyramidBloom::Initialize(EffectHost& host, maths::vector2 size) {
  const bool fixed = form_ == Form::kFixedSize;
  SetField("Queue", value::Int(kQueue));
  fbosize_ = fixed ? kWorkingSize : size;
  SetDefault("fbosize", value::Value(fbosize_));
  for (const auto& [slot, name] :
       {std::pair{&texelSlot_, "TEXELSIZE"}, std::pair{&thresholdSlot_, "BLOOM_THRESHOLD"},
        std::pair{&radiusSlot_, "BLUR_RADIUS"}, std::pair{&blur1Slot_, "TEXTURE_BLUR1"},
        std::pair{&blur2Slot_, "TEXTURE_BLUR2"}, std::pair{&blur3Slot_, "TEXTURE_BLUR3"},
        std::pair{&bloomSlot_, "TEXTURE_BLOOM"}, std::pair{&paramSlot_, "BLOOM_PARAM"},
        std::pair{&gammaSlot_, "GAMMA"}, std::pair{&maxLuminanceSlot_, "MAXLUMINANCE"},
        std::pair{&diffuseSlot_, "TEXTURE_DIFFUSE"}})
    *slot = host.NewParameterSlot(tamrixcore::UNIFORM, name);
  if (fixed) curveSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_CURVE");
  const auto& paths = fixed ? kFixedMaterials : kAdvancedMaterials;
  // One material that cannot be made clears the flag for good, and Process then returns before its
  // first pass.
  ready_ = true;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // The fixed form gets a drawable that brings its own material, and keeps that handle so
    // parameters can be set on it. The other form makes the two apart, and Draw joins them.
    if (fixed) {
      drawables_[i] = host.CreateRenderObject(std::string_view(paths[i]));
      materials_[i] = drawables_[i].material;
    } else {
      materials_[i] = host.CreateMaterial(paths[i]);
      drawables_[i] = host.CreateRenderObject();
    }
    ready_ = ready_ && materials_[i];
  }
  SetDefault("blurradius", value::Value(blurRadius_));
  // The same field holds four numbers in the fixed form and one in the other, so the last pass has
  // to read it with the accessor of the matching kind.
  SetDefault("bloomparam", fixed ? value::Value(params_) : value::Value(maths::vector1{param_}));
  SetDefault("bloomthreshold", value::Value(maths::vector1{threshold_}));
  SetDefault("gamma", value::Value(maths::vector1{gamma_}));
  SetDefault("maxluminance", value::Value(maxLuminance_));
  if (fixed) curve_ = host.LoadTexture(kCurve, TextureLoad::Nearest());
  MakeTargets(host, fixed ? kWorkingSize : size);
  if (!fixed)
    for (const char* field : {"blurradius", "bloomparam", "bloomthreshold"})
      host.RegisterScriptParameter(field);
  return kQueue;
}

// Makes the seven targets in the order of Target. For 544 x 960 the levels come out at 136 x 240,
// 68 x 120 and 34 x 60, each twice: the level itself and the side target its blur passes through.
void PyramidBloom::MakeTargets(EffectHost& host, maths::vector2 size) {
  using tamrixcore::TextureRenderMetadata;
  const auto describe = [](maths::vector2 at) {
    return TextureRenderMetadata(tamrixcore::ST_SWAP_UNIQUE, at, tamrixcore::TW_MIRRORED_REPEAT,
                                 tamrixcore::TW_MIRRORED_REPEAT, tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR,
                                 0);
  };
  const std::array<float, 7> fractions = {1.0f, 0.25f, 0.25f, 0.125f, 0.125f, 0.0625f, 0.0625f};
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    const maths::vector2 at = size * fractions[i];
    if (form_ == Form::kFixedSize) {
      targets_[i] = host.CreateRenderTarget(tamrixcore::ST_SWAP_UNIQUE, describe(at));
      // Keeps the target out of view resizing, in step with `fbosize`, which Resizeview leaves
      // alone in this form.
      host.SetResizeviewFlag(targets_[i], false);
    } else if (i == kRt) {
      targets_[i] = host.CreateRenderTarget(tamrixcore::ST_SWAP_UNIQUE, describe(at));
    } else {
      // The levels also hand over their fraction of the view; kRt, whose fraction is 1, does
      // without it.
      targets_[i] = host.CreateRenderTarget(
          tamrixcore::RenderTargetMetadata(tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE,
                                           maths::vector4(at.x, at.y, 0, 0), at,
                                           maths::vector2(fractions[i], fractions[i])),
          describe(at));
    }
  }
}

// Writes the field and not fbosize_; the next Process picks the new size up from there.
void PyramidBloom::Resizeview(maths::vector2 size) {
  if (form_ == Form::kAdvanced) SetField("fbosize", value::Value(size));
}

// False means nothing was opened, and the caller must then skip both its parameters and Draw. In
// the fixed form the target is pushed and cleared here, and the pass stays open after Draw.
bool PyramidBloom::Begin(gpu::RenderContext& context, gpu::RenderTargetHandle target) {
  if (form_ == Form::kAdvanced) return BeginRenderPass(context, target, tamrixcore::CF_COLOR);
  if (!context.PushRenderTarget(target)) return false;
  context.ClearBuffer(gpu_engine::ClearFlagsOf(tamrixcore::CF_COLOR));
  return true;
}

// Ends the pass in the advanced form alone. A Begin that returned true needs exactly one Draw
// after it, or that form's pass would be left open.
void PyramidBloom::Draw(gpu::RenderContext& context, Material material) {
  if (form_ == Form::kAdvanced) {
    context.Draw(drawables_[material], materials_[material]);
    context.EndRenderPass();
  } else {
    context.Draw(drawables_[material]);
  }
}

// The offset is k view pixels as a fraction of the view. With w = 544 and k = 4 it is 4/544 =
// 1/136, one texel of the quarter-size level. Process has made both divisors positive before any
// call.
void PyramidBloom::SetTexel(Material material, float k) {
  Host().SetParameter(materials_[material], texelSlot_,
                      gpu::UniformValue(maths::vector2(k / fbosize_.x, k / fbosize_.y)));
}

void PyramidBloom::SetTexture(Material material, int slot, gpu::RenderTargetHandle colourOf) {
  Host().SetParameter(materials_[material], slot,
                      gpu::UniformValue(Host().GetAttachment(colourOf, tamrixcore::TA_COLOR_0)));
}

void PyramidBloom::Process(gpu::RenderContext& context, gpu::RenderTargetHandle,
                           gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  if (!ready_) return;
  EffectHost& host = Host();
  fbosize_ = fields_.Vector2(host, "fbosize", fbosize_);
  // Written as a negated test so that NaN fails it as well as zero and negative sizes; SetTexel
  // divides by both components.
  if (!(fbosize_.x > 0.0f && fbosize_.y > 0.0f)) fbosize_ = maths::vector2(1.0f, 1.0f);
  const maths::vector2 radius = fields_.Vector2(host, "blurradius", blurRadius_);
  const gpu::UniformValue scene_colour(host.GetAttachment(scene, tamrixcore::TA_COLOR_0));
  // 1: the thresholding blur.
  if (Begin(context, targets_[kRt1])) {
    host.SetParameter(materials_[kBlurT], diffuseSlot_, scene_colour);
    host.SetParameter(materials_[kBlurT], thresholdSlot_,
                      gpu::UniformValue(fields_.Scalar(host, "bloomthreshold", threshold_)));
    SetTexel(kBlurT, 1.0f);
    Draw(context, kBlurT);
  }
  // 2..9: each level blurred in place, the first two also blurred into the next.
  const std::array<std::pair<Target, Target>, 3> levels = {std::pair{kRt1, kRt1a}, std::pair{kRt2, kRt2a},
                                                           std::pair{kRt3, kRt3a}};
  // k is the reciprocal of the level's fraction: 4 for 1/4, 8 for 1/8, 16 for 1/16. Changing a
  // fraction in MakeTargets means changing this progression too.
  float k = 4.0f;
  for (std::size_t level = 0; level < levels.size(); ++level, k *= 2.0f) {
    const auto [main, aside] = levels[level];
    // Two draws, so that no target is read while it is written. The second ends back in `main`,
    // which is where the level-down step and the combine look for the blurred level.
    for (const auto& [material, from, to] :
         {std::tuple{kAcross, main, aside}, std::tuple{kDown, aside, main}}) {
      // Skips this one draw; the remaining passes still run.
      if (!Begin(context, targets_[to])) continue;
      host.SetParameter(materials_[material], radiusSlot_, gpu::UniformValue(radius));
      SetTexture(material, diffuseSlot_, targets_[from]);
      SetTexel(material, k);
      Draw(context, material);
    }
    // Runs after the level's own blur, so the next level starts from blurred input. k is still
    // that of the source level here, 4 when Rt1 goes into Rt2, and the last level has no
    // successor.
    if (level + 1 < levels.size() && Begin(context, targets_[levels[level + 1].first])) {
      SetTexture(kLevelDown, diffuseSlot_, targets_[main]);
      SetTexel(kLevelDown, k);
      Draw(context, kLevelDown);
    }
  }
  // 10: the three levels into one.
  if (Begin(context, targets_[kRt])) {
    SetTexture(kCombine, diffuseSlot_, targets_[kRt1]);
    SetTexture(kCombine, blur1Slot_, targets_[kRt1]);
    SetTexture(kCombine, blur2Slot_, targets_[kRt2]);
    SetTexture(kCombine, blur3Slot_, targets_[kRt3]);
    Draw(context, kCombine);
  }
  // 11: over the scene.
  if (Begin(context, output)) {
    const gpu::MaterialHandle final = materials_[kFinal];
    host.SetParameter(final, diffuseSlot_, scene_colour);
    SetTexture(kFinal, bloomSlot_, targets_[kRt]);
    if (form_ == Form::kFixedSize) {
      // Without a loaded curve the slot is left untouched and the composite is still drawn.
      if (curve_) host.SetParameter(final, curveSlot_, value::Value(curve_));
      host.SetParameter(final, paramSlot_, gpu::UniformValue(fields_.Vector4(host, "bloomparam", params_)));
    } else {
      host.SetParameter(final, paramSlot_, gpu::UniformValue(fields_.Scalar(host, "bloomparam", param_)));
    }
    host.SetParameter(final, gammaSlot_, gpu::UniformValue(fields_.Scalar(host, "gamma", gamma_)));
    host.SetParameter(final, maxLuminanceSlot_,
                      gpu::UniformValue(fields_.Vector2(host, "maxluminance", maxLuminance_)));
    Draw(context, kFinal);
  }
  // Closes the pass the fixed form leaves open after its last draw, even when the output could not
  // be begun.
  if (context.InPass()) context.EndRenderPass();
}

}  // namespace glimmora::posteffect
