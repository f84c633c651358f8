#pragma once
// "mlaa" (queue 310, field `Queue`, nothing published): morphological anti-aliasing of the camera's
// own image (Original; Scene is not read, so what effects of a lower queue drew does not reach
// Output). A frame, four passes:
//
//   1  the luma edges of Original (edgedetection) into Rt1, sampled linearly;
//   2  the same material again into Rt2, sampled point by point;
//   3  the blend weights of each edge run (blendweight: TEXTURE_DIFFUSE = Rt1,
//      TEXTURE_DIFFUSE_POINT = Rt2, the runs searched up to 32 texels each way and their covered
//      areas read in TEXTURE_AREAMAP) into Rt3;
//   4  Original mixed with its neighbours by those weights (neighborblend: TEXTURE_DIFFUSE =
//      Original, TEXTURE_NEIGHBOR_BLEND = Rt3) into Output.
//
// Every path is "comm:/documents" followed by its suffix. Rt1 to Rt3 are ST_SWAP_UNIQUE targets of
// the view size, described with the TextureRenderMetadata forms (Rt1 linear, Rt2 nearest, Rt3
// clamped to the edge and nearest), following the view with their handles kept. PIXEL_SIZE is one
// texel of the view on each material, renewed on Resizeview (and nothing else is). The four slots are
// published in the engine's ShaderEntity vocabulary under their names. An area map that cannot be
// read binds the empty texture (transparent black: no weights, the picture passes as it is); a
// material that cannot be read is logged by the host and its pass draws nothing, a missing
// neighbour blend copying Original into Output instead.
#include <string_view>

#include "platform/tamrixcore/shader_entity.h"
#include "posteffect/effect.h"

namespace glimmora::posteffect {

inline constexpr std::string_view kMlaaAreaMap = "comm:/documents/texture/mlaa/areamap32.png";
inline constexpr std::string_view kMlaaBlendWeightMaterial = "comm:/documents/material/blendweight.material";
// The area map's side: distances 0 to 32 from each end of a run.
inline constexpr int kMlaaAreaSide = 33;

class Mlaa : public SceneEffect {
 public:
  static constexpr int kQueue = 310;

  Mlaa(const EffectServices& services, tamrixcore::ShaderEntity& vocabulary)
      : SceneEffect(services), vocabulary_(vocabulary) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 private:
  int PublishedSlot(EffectHost& host, std::string_view name);
  void SetPixelSize(maths::vector2 size);
  void Pass(gpu::RenderContext& context, gpu::MaterialHandle material, const gpu::RenderObject& quad,
            gpu::RenderTargetHandle target);

  tamrixcore::ShaderEntity& vocabulary_;
  gpu::MaterialHandle edges_, weights_, blend_, copy_;
  gpu::RenderObject edgesQuad_, weightsQuad_, blendQuad_;
  gpu::RenderTargetHandle rt1_, rt2_, rt3_;
  tamrixcore::TexturePtr areaMap_;
  int diffuseSlot_ = 0, pointSlot_ = 0, neighbourSlot_ = 0, areaSlot_ = 0, pixelSlot_ = 0;
};

}  // namespace glimmora::posteffect
