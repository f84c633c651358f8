#pragma once
// Drawing helpers of the library's effects: a pass begun with the engine's clear flags, and the
// one-pass draw most effects make (the colour of Scene into TEXTURE_DIFFUSE, one quad into Output).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/corelib/file_system.h"
#include "platform/gpu/render_context.h"
#include "platform/tamrixcore/engine_constants.h"
#include "posteffect/effect.h"
#include "posteffect/effect_host.h"

namespace glimmora::posteffect {

// A pass into `target`, clearing what the engine's flags (CF_COLOR, CF_COLOR_DEPTH_STENCIL, ...) name.
bool BeginRenderPass(gpu::RenderContext& context, gpu::RenderTargetHandle target, int clearFlags,
                     const maths::vector4& colour = {0, 0, 0, 0});

// One pass of a multi-pass effect: a material with a full-screen quad of its own.
struct QuadPass {
  gpu::MaterialHandle material;
  gpu::RenderObject quad;

  // Makes the material and, once it is made, its quad; false without a material (the host logs it).
  bool Make(EffectHost& host, std::string_view path);
  // A pass into `target`, cleared as the engine's flags say, drawing the quad with the material.
  void Draw(gpu::RenderContext& context, gpu::RenderTargetHandle target,
            int clearFlags = tamrixcore::CF_COLOR) const;
};

// Begins a pass on `output` clearing colour, binds the colour of `scene` to the slot, draws the
// object with the material and ends the pass.
bool DrawOnePass(gpu::RenderContext& context, EffectHost& host, gpu::MaterialHandle material,
                 const gpu::RenderObject& object, int sceneSlot, gpu::RenderTargetHandle scene,
                 gpu::RenderTargetHandle output);
// The same with a pass's material and quad.
inline bool DrawOnePass(gpu::RenderContext& context, EffectHost& host, const QuadPass& pass, int sceneSlot,
                        gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  return DrawOnePass(context, host, pass.material, pass.quad, sceneSlot, scene, output);
}

// The slot of a Gaussian blur's GAUSSIAN_STEP, made with the internal slot its materials declare
// beside it ("GAUSSUAN_COORDNATE").
int GaussianStepSlot(EffectHost& host);

// The texture-coordinate step of a blur of `pixels` along `axis` ((1, 0) across, (0, 1) down, (1, 1)
// both) over a target of `view` pixels; 0 along an axis the blur does not take (whatever the pixels
// hold) and across an empty extent.
maths::vector2 PixelStep(maths::vector2 pixels, maths::vector2 axis, maths::vector2 view);

// A floating-point target (PF_RG11B10FLOAT, so values above 1 survive) of `scale` times the view
// `size`, its viewport and texture of that size and its scale recorded, made for this effect alone.
gpu::RenderTargetHandle MakeFloatTarget(EffectHost& host, maths::vector2 size, float scale);

// The path of a material as the file service assembles it; the path as written when it assembles none.
std::string AssembledPath(const corelib::IFileSystem& files, std::string_view path);

// Makes the pass of each path (its material assembled by the file service); true when every material
// was made.
template <std::size_t N>
bool MakeAssembledPasses(EffectHost& host, const corelib::IFileSystem& files,
                         const std::array<const char*, N>& paths, std::array<QuadPass, N>& passes) {
  bool made = true;
  for (std::size_t i = 0; i < N; ++i) made = passes[i].Make(host, AssembledPath(files, paths[i])) && made;
  return made;
}

// An effect of N passes whose materials the file service's path assembly resolves: the file service,
// the passes and whether every material was made.
template <std::size_t N>
class AssembledPassesEffect : public SceneEffect {
 public:
  AssembledPassesEffect(const EffectServices& services, const corelib::IFileSystem& files)
      : SceneEffect(services), files_(files) {}

 protected:
  // Makes the pass of each path; ready_ says whether every material was made.
  void MakePasses(EffectHost& host, const std::array<const char*, N>& paths) {
    ready_ = MakeAssembledPasses(host, files_, paths, passes_);
  }

  std::array<QuadPass, N> passes_{};  // one a path
  bool ready_ = false;

 private:
  const corelib::IFileSystem& files_;
};

// A texture wrap of the engine as the device's sampling takes it (a border wrap samples transparent
// black outside the texture).
gpu::Wrap GpuWrap(tamrixcore::TextureWrap wrap);

}  // namespace glimmora::posteffect
