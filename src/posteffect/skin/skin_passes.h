#pragma once
// The pass objects of the skin fill: each owns one material and one full-screen quad, keeps its
// inputs in the material's uniforms (every draw uses what was set just before it) and draws into
// the pass its caller has begun.
#include <array>

#include "maths/maths.h"
#include "platform/gpu/render_context.h"
#include "posteffect/effect_host.h"
#include "value/value.h"

namespace glimmora::posteffect {

class SkinPass {
 public:
  // False when the material cannot be made (logged by the host).
  bool Create(EffectHost& host, std::string_view material);
  bool Ready() const { return static_cast<bool>(material_); }
  void Draw(gpu::RenderContext& context) const { context.Draw(quad_, material_); }
  gpu::MaterialHandle Material() const { return material_; }

 protected:
  void Set(EffectHost& host, int slot, const gpu::UniformValue& value) const;
  void SetTarget(EffectHost& host, int slot, gpu::RenderTargetHandle target) const;

 private:
  gpu::MaterialHandle material_;
  gpu::RenderObject quad_;
};

// A median along a step: "_MainTex", "_MainSize" (the view size), "_Step" (a direction times a
// length in pixels, starting at (0, 0)).
class RenderMedian : public SkinPass {
 public:
  bool Create(EffectHost& host, maths::vector2 size);
  // "_Step" = (cos a, sin a) * length, the angle in degrees.
  void SetStep(EffectHost& host, float angle, float length) const;
  void SetTexture(EffectHost& host, gpu::RenderTargetHandle input) const;
  void Resize(EffectHost& host, maths::vector2 size) const;

 private:
  int textureSlot_ = 0;
  int sizeSlot_ = 0;
  int stepSlot_ = 0;
};

// The edge-preserving smoothing: TEXTURE_DIFFUSE, "iResolution" (the view size), "BSIGMA" (the
// range sigma, 0.3 at first).
class RenderSmooth : public SkinPass {
 public:
  bool Create(EffectHost& host, maths::vector2 size);
  void SetSigmaR(EffectHost& host, float sigma) const;
  void SetTexture(EffectHost& host, gpu::RenderTargetHandle input) const;
  void Resize(EffectHost& host, maths::vector2 size) const;

 private:
  int textureSlot_ = 0;
  int sizeSlot_ = 0;
  int sigmaSlot_ = 0;
};

// The fill of one face part over a background.
class RenderStuff : public SkinPass {
 public:
  bool Create(EffectHost& host);
  // The mask: an engine texture (or anything SetParameter takes as one).
  void SetMaskTexture(EffectHost& host, const value::Value& mask) const;
  void SetBgTexture(EffectHost& host, gpu::RenderTargetHandle background) const;
  void SetFgTexture(EffectHost& host, gpu::RenderTargetHandle foreground) const;
  void SetBgSize(EffectHost& host, maths::vector2 size) const;
  // Rows 0, 1 and 2 of the image-to-mask matrix into "_MaskMatR1" to "_MaskMatR3".
  void SetMaskMat(EffectHost& host, const maths::Matrix33& matrix) const;
  void SetRefRect(EffectHost& host, const std::array<maths::vector4, 4>& rects) const;

 private:
  int maskSlot_ = 0;
  int bgSlot_ = 0;
  int fgSlot_ = 0;
  int bgSizeSlot_ = 0;
  std::array<int, 3> rowSlots_{};
  std::array<int, 4> rectSlots_{};
};

// A copy of its texture.
class RenderBlit : public SkinPass {
 public:
  bool Create(EffectHost& host);
  void SetTexture(EffectHost& host, gpu::RenderTargetHandle input) const;

 private:
  int textureSlot_ = 0;
};

}  // namespace glimmora::posteffect
