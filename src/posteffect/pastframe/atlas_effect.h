#pragma once
// "displace", "dust" and "interlace" (queue 100 in `Queue`): the looks of the past-frame video effects.
// Their caller keeps the past frames as tiles of up to four atlases and writes every uniform straight
// into the material (found by the material's path and the uniforms' slots), so the effect only creates
// the slots, in its order, and the material, then draws one pass with whatever was written last. It
// reads no Scene, publishes nothing and keeps nothing between frames. The atlas layout and the units of
// the uniforms are in docs/formats.md, "Past-frame atlas effects".
#include <string_view>
#include <utility>
#include <vector>

#include "posteffect/effect.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

struct AtlasLayout {
  std::string_view material;
  std::vector<std::string_view> slots;  // created in this order
};

class AtlasEffect : public SceneEffect {
 public:
  AtlasEffect(const EffectServices& services, AtlasLayout layout)
      : SceneEffect(services), layout_(std::move(layout)) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 private:
  AtlasLayout layout_;
  QuadPass pass_;
};

// The layouts of "displace", "dust" and "interlace", each registered as an AtlasEffect.
extern const AtlasLayout kDisplaceAtlas, kDustAtlas, kInterlaceAtlas;

}  // namespace glimmora::posteffect
