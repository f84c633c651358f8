#include "posteffect/registered_effects.h"

#include "platform/corelib/file_system.h"
#include "posteffect/asset_paths.h"
#include "posteffect/effect.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/passes.h"
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {
namespace {

// "mopi" (object `Mopi`, queue 310, field `Queue`): one pass of edge-preserving smoothing of the
// picture (mopi.material: a 7 x 7 bilateral filter). `sigma_r` (a one-component value, 0.3 until
// set, published as "sigma_r") is the range sigma, BSIGMA, written every frame; iResolution is the
// view size, renewed on Resizeview. The material's path is resolved with the file service's
// PathAssembly before it is made.
class Mopi final : public Effect {
 public:
  static constexpr int kQueue = 310;
  static constexpr float kRangeSigma = 0.3f;

  Mopi(const EffectServices& services, const corelib::IFileSystem& files) : Effect(services), files_(files) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override {
    SetField("Queue", value::Int(kQueue));
    diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    resolutionSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "iResolution");
    sigmaSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "BSIGMA");
    if (!pass_.Make(host, AssembledPath(files_, kMopiMaterial))) return std::nullopt;
    host.SetParameter(pass_.material, resolutionSlot_, gpu::UniformValue(size));
    SetField("sigma_r", value::Value(maths::vector1{sigma_}));
    host.SetParameter(pass_.material, sigmaSlot_, gpu::UniformValue(sigma_));
    host.RegisterScriptParameter("sigma_r");
    return kQueue;
  }

  void Resizeview(maths::vector2 size) override {
    if (pass_.material) Host().SetParameter(pass_.material, resolutionSlot_, gpu::UniformValue(size));
  }

  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    if (!pass_.material) return;
    EffectHost& host = Host();
    host.SetParameter(pass_.material, sigmaSlot_,
                      gpu::UniformValue(Kept(Field("sigma_r"), sigma_, ScalarOf)));
    DrawOnePass(context, host, pass_, diffuseSlot_, scene, output);
  }

 private:
  const corelib::IFileSystem& files_;
  QuadPass pass_;
  float sigma_ = kRangeSigma;
  int diffuseSlot_ = 0, resolutionSlot_ = 0, sigmaSlot_ = 0;
};

}  // namespace

void AddMopi(EffectRegistrar& effects, const corelib::IFileSystem& files) {
  effects.Add<Mopi>("mopi", files);
}

}  // namespace glimmora::posteffect
