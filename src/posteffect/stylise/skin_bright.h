#pragma once
// "skinbright" (queue 150, field `Queue`): the picture mapped through a look-up table
// (lut.material, the square layout of docs/formats.md) into a scratch target (ST_SWAP_A, the view
// size), then the mapped image mixed into the picture by `intensity` (skinbrightblend.material).
// Fields, written by name and published by none: `intensity` (a number, 1.0) and `lutPath`
// ("docs:beauty/lut.png", a gentle brightening). A `lutPath` that differs from the path loaded last
// is loaded at the next frame (synchronously, clamped to the edge, nearest filtering); a table that
// cannot be loaded is logged and the previous one stays bound, and its path is remembered, so the
// file is not tried again until the path changes. A new `intensity` reaches the blend at the next
// frame.
#include <optional>
#include <string>

#include "posteffect/effect.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

class SkinBright final : public Effect {
 public:
  static constexpr int kQueue = 150;

  explicit SkinBright(const EffectServices& services) : Effect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

  // The path of the table loaded last (whether it loaded or not), and how many loads were tried.
  const std::string& LastLutPath() const { return lastLutPath_; }
  int TableLoads() const { return loads_; }

 private:
  void LoadTable(const std::string& path);
  void SendIntensity();

  QuadPass lut_, blend_;
  gpu::RenderTargetHandle mapped_;
  tamrixcore::TexturePtr table_;
  std::string lastLutPath_;
  std::optional<float> sentIntensity_;
  float intensity_ = 1.0f;
  int loads_ = 0;
  int diffuseSlot_ = 0, tableSlot_ = 0, mappedSlot_ = 0, intensitySlot_ = 0;
};

}  // namespace glimmora::posteffect
