#pragma once
// "mlaa" (queue 310): morphological anti-aliasing in three passes over the scene. A frame:
//
//   edges    the luma steps of Scene (edgedetection, TEXTURE_DIFFUSE) into A;
//   weights  how much each edge pixel takes of its neighbour, from the edge runs of A read in the
//            area map (blendweight, TEXTURE_DIFFUSE = A, TEXTURE_AREAMAP) into B;
//   blend    Scene mixed with its neighbours by those weights (neighborblend,
//            TEXTURE_DIFFUSE_POINT = Scene, TEXTURE_NEIGHBOR_BLEND = B) into Output.
//
// PIXEL_SIZE is one texel of the view, renewed on resize; A and B follow the view. The gamma
// material (simplegamma) is made with the others, for callers that reach it by path; the scene of
// this runtime is already gamma-encoded, so no pass draws with it.
#include "posteffect/effect.h"

namespace glimmora::posteffect {

inline constexpr std::string_view kMlaaAreaMap = "comm:/documents/texture/mlaa/areamap32.png";
inline constexpr std::string_view kMlaaBlendWeightMaterial = "comm:/documents/material/blendweight.material";

class Mlaa : public Effect {
 public:
  static constexpr int kQueue = 310;

  explicit Mlaa(const EffectServices& services) : Effect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;
  gpu::EffectAccess Access() const override { return kSceneOnly; }

 private:
  void SetPixelSize(maths::vector2 size);
  void Pass(gpu::RenderContext& context, gpu::MaterialHandle material, gpu::RenderTargetHandle target);

  gpu::MaterialHandle edges_, gamma_, weights_, blend_;
  gpu::RenderObject quad_;
  gpu::RenderTargetHandle a_, b_;
  tamrixcore::TexturePtr areaMap_;
  int diffuseSlot_ = 0, pointSlot_ = 0, neighbourSlot_ = 0, areaSlot_ = 0, pixelSlot_ = 0;
};

}  // namespace glimmora::posteffect
