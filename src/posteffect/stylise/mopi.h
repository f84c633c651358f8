#pragma once
// "mopi" (object `Mopi`, queue 310, field `Queue`): one pass of edge-preserving smoothing of the
// picture (mopi.material: a 7 x 7 bilateral filter). `sigma_r` (a one-component value, 0.3 until
// set, published as "sigma_r") is the range sigma, BSIGMA, written every frame; iResolution is the
// view size, renewed on Resizeview. The material's path is resolved with the file service's
// PathAssembly before it is made.
#include "platform/corelib/file_system.h"
#include "posteffect/effect.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

class Mopi final : public Effect {
 public:
  static constexpr int kQueue = 310;
  static constexpr float kRangeSigma = 0.3f;

  Mopi(const EffectServices& services, const corelib::IFileSystem& files) : Effect(services), files_(files) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 private:
  const corelib::IFileSystem& files_;
  QuadPass pass_;
  float sigma_ = kRangeSigma;
  int diffuseSlot_ = 0, resolutionSlot_ = 0, sigmaSlot_ = 0;
};

}  // namespace glimmora::posteffect
