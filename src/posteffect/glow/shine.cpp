#include "posteffect/registered_effects.h"

#include "posteffect/effect.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

constexpr int kQueue = 100;
constexpr const char* kMotionMaterial = "docs:material/shinemotion.material";
constexpr const char* kBlurMaterial = "docs:material/shineseperateblur.material";
constexpr const char* kLightMaterial = "docs:material/shinevolumnlight.material";

// "shine" (queue 100): light rays from what moves. Its caller writes CUR_FRAME_TEXTURE and
// PRE_FRAME_TEXTURE into the motion material, FRAME_TEXTURE, SAMPLES, STEP and UNIFORM_LIGHT_COLOR
// into the volume-light material (by the materials' paths and the slots). A frame:
//
//   motion   how much the newest frame differs from the one before, as the newest frame's colour
//            weighted by the difference, into A;
//   blur     three times: A across into B (UNIFORM_OFFSET (1/width, 0)), B down into A ((0, 1/height)),
//            RADIUS 3 texels each way, read through MOTION_TEXTURE;
//   light    FRAME_TEXTURE plus the blurred motion (BRIGHT_TEXTURE = A) gathered along SAMPLES steps
//            of STEP towards the picture's centre, tinted by UNIFORM_LIGHT_COLOR, into Output.
//
// So two equal frames give FRAME_TEXTURE unchanged. A and B are targets of the view size.
class Shine : public SceneEffect {
 public:
  static constexpr int kBlurRounds = 3;
  static constexpr float kRadius = 3.0f;

  explicit Shine(const EffectServices& services) : SceneEffect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override {
    SetField("Queue", value::Int(kQueue));
    for (const char* name :
         {"CUR_FRAME_TEXTURE", "PRE_FRAME_TEXTURE", "MOTION_TEXTURE", "RADIUS", "UNIFORM_OFFSET",
          "FRAME_TEXTURE", "BRIGHT_TEXTURE", "UNIFORM_LIGHT_COLOR", "SAMPLES", "STEP"})
      host.NewParameterSlot(tamrixcore::UNIFORM, name);
    motionSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "MOTION_TEXTURE");
    brightSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "BRIGHT_TEXTURE");
    offsetSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "UNIFORM_OFFSET");
    motion_ = host.CreateMaterial(kMotionMaterial);
    across_ = host.CreateMaterial(kBlurMaterial);
    down_ = host.CreateMaterial(kBlurMaterial);
    light_ = host.CreateMaterial(kLightMaterial);
    if (!motion_ || !across_ || !down_ || !light_) return std::nullopt;
    const int radiusSlot = host.NewParameterSlot(tamrixcore::UNIFORM, "RADIUS");
    for (gpu::MaterialHandle blur : {across_, down_})
      host.SetParameter(blur, radiusSlot, gpu::UniformValue(kRadius));
    SetOffsets(size);
    quad_ = host.CreateRenderObject();
    a_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_A, size);
    b_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_B, size);
    return kQueue;
  }

  void Resizeview(maths::vector2 size) override {
    if (across_ && down_) SetOffsets(size);
  }

  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle,
               gpu::RenderTargetHandle output) override {
    if (!light_) return;
    EffectHost& host = Host();
    Draw(context, motion_, a_);
    for (int round = 0; round < kBlurRounds; ++round) {
      host.SetParameter(across_, motionSlot_,
                        gpu::UniformValue(host.GetAttachment(a_, tamrixcore::TA_COLOR_0)));
      Draw(context, across_, b_);
      host.SetParameter(down_, motionSlot_,
                        gpu::UniformValue(host.GetAttachment(b_, tamrixcore::TA_COLOR_0)));
      Draw(context, down_, a_);
    }
    host.SetParameter(light_, brightSlot_, gpu::UniformValue(host.GetAttachment(a_, tamrixcore::TA_COLOR_0)));
    Draw(context, light_, output);
  }

 private:
  void SetOffsets(maths::vector2 size) {
    const float width = size.x > 0.0f ? size.x : 1.0f, height = size.y > 0.0f ? size.y : 1.0f;
    Host().SetParameter(across_, offsetSlot_, value::Value(maths::vector2(1.0f / width, 0.0f)));
    Host().SetParameter(down_, offsetSlot_, value::Value(maths::vector2(0.0f, 1.0f / height)));
  }

  void Draw(gpu::RenderContext& context, gpu::MaterialHandle material, gpu::RenderTargetHandle target) {
    if (!BeginRenderPass(context, target, tamrixcore::CF_COLOR)) return;
    context.Draw(quad_, material);
    context.EndRenderPass();
  }

  gpu::MaterialHandle motion_;
  gpu::MaterialHandle across_;
  gpu::MaterialHandle down_;
  gpu::MaterialHandle light_;
  gpu::RenderObject quad_;
  gpu::RenderTargetHandle a_;
  gpu::RenderTargetHandle b_;
  int motionSlot_ = 0;
  int brightSlot_ = 0;
  int offsetSlot_ = 0;
};

}  // namespace

void AddShine(EffectRegistrar& effects) {
  effects.Add<Shine>("shine");
}

}  // namespace glimmora::posteffect
