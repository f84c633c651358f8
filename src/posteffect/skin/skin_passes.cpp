/*
 * Wraps the skin materials as drawable passes. Each derived Create first has SkinPass::Create make
 * the material and quad, then turns its uniform names into slots, through which the setters write
 * into that one material. A caller that draws the same pass several times in a frame must
 * therefore set what differs before each draw, while size and sigma carry over until set again.
 */
#include "posteffect/skin/skin_passes.h"

#include <cmath>
#include <numbers>
#include <string>

#include "posteffect/asset_paths.h"

namespace glimmora::posteffect {

namespace {

int Uniform(EffectHost& host, std::string_view name) {
  return host.NewParameterSlot(tamrixcore::UNIFORM, name);
}

}  // namespace

// The quad is made only once the material exists. On failure a new pass stays not Ready() and must
// not be drawn, and the derived Create returns before it asks for any slot.
bool SkinPass::Create(EffectHost& host, std::string_view material) {
  material_ = host.CreateMaterial(material);
  if (!material_) return false;
  quad_ = host.CreateRenderObject();
  return true;
}

void SkinPass::Set(EffectHost& host, int slot, const gpu::UniformValue& value) const {
  host.SetParameter(material_, slot, value);
}

// The colour attachment is looked up on every call, so a target recreated on a resize is picked up
// the next time its handle is set.
void SkinPass::SetTarget(EffectHost& host, int slot, gpu::RenderTargetHandle target) const {
  Set(host, slot, gpu::UniformValue(host.GetAttachment(target, tamrixcore::TA_COLOR_0)));
}

bool RenderMedian::Create(EffectHost& host, maths::vector2 size) {
  if (!SkinPass::Create(host, kMedianMaterial)) return false;
  textureSlot_ = Uniform(host, "_MainTex");
  sizeSlot_ = Uniform(host, "_MainSize");
  stepSlot_ = Uniform(host, "_Step");
  Resize(host, size);
  Set(host, stepSlot_, maths::vector2(0.0f, 0.0f));
  return true;
}

// Angle 0 with length 11 gives (11, 0), a horizontal step; angle 90 with length 4 gives about (0,
// 4), a vertical one.
void RenderMedian::SetStep(EffectHost& host, float angle, float length) const {
  const float a = angle * std::numbers::pi_v<float> / 180.0f;
  Set(host, stepSlot_, maths::vector2(std::cos(a), std::sin(a)) * length);
}

void RenderMedian::SetTexture(EffectHost& host, gpu::RenderTargetHandle input) const {
  SetTarget(host, textureSlot_, input);
}

void RenderMedian::Resize(EffectHost& host, maths::vector2 size) const {
  Set(host, sizeSlot_, size);
}

bool RenderSmooth::Create(EffectHost& host, maths::vector2 size) {
  if (!SkinPass::Create(host, kMopiMaterial)) return false;
  textureSlot_ = Uniform(host, "TEXTURE_DIFFUSE");
  sizeSlot_ = Uniform(host, "iResolution");
  sigmaSlot_ = Uniform(host, "BSIGMA");
  Resize(host, size);
  SetSigmaR(host, 0.3f);
  return true;
}

void RenderSmooth::SetSigmaR(EffectHost& host, float sigma) const {
  Set(host, sigmaSlot_, sigma);
}

void RenderSmooth::SetTexture(EffectHost& host, gpu::RenderTargetHandle input) const {
  SetTarget(host, textureSlot_, input);
}

void RenderSmooth::Resize(EffectHost& host, maths::vector2 size) const {
  Set(host, sizeSlot_, size);
}

bool RenderStuff::Create(EffectHost& host) {
  if (!SkinPass::Create(host, kSkinStuffMaterial)) return false;
  maskSlot_ = Uniform(host, "_MaskTex");
  bgSlot_ = Uniform(host, "_BgTex");
  fgSlot_ = Uniform(host, "_FgTex");
  bgSizeSlot_ = Uniform(host, "_BgSize");
  // Names count from 1 and the arrays from 0: row 0 goes to "_MaskMatR1", rect 3 to "_RefRect4".
  for (int row = 0; row < 3; ++row) rowSlots_[row] = Uniform(host, "_MaskMatR" + std::to_string(row + 1));
  for (int rect = 0; rect < 4; ++rect)
    rectSlots_[rect] = Uniform(host, "_RefRect" + std::to_string(rect + 1));
  return true;
}

// The mask arrives as a value rather than a target handle, so it bypasses SetTarget and its
// attachment lookup.
void RenderStuff::SetMaskTexture(EffectHost& host, const value::Value& mask) const {
  host.SetParameter(Material(), maskSlot_, mask);
}

void RenderStuff::SetBgTexture(EffectHost& host, gpu::RenderTargetHandle background) const {
  SetTarget(host, bgSlot_, background);
}

void RenderStuff::SetFgTexture(EffectHost& host, gpu::RenderTargetHandle foreground) const {
  SetTarget(host, fgSlot_, foreground);
}

void RenderStuff::SetBgSize(EffectHost& host, maths::vector2 size) const {
  Set(host, bgSizeSlot_, size);
}

// If matrix[2][0] is 5, the last component of "_MaskMatR1" is 5.
void RenderStuff::SetMaskMat(EffectHost& host, const maths::Matrix33& matrix) const {
  // glm keeps columns: row r is (m[0][r], m[1][r], m[2][r]).
  for (int row = 0; row < 3; ++row)
    Set(host, rowSlots_[row], maths::vector3(matrix[0][row], matrix[1][row], matrix[2][row]));
}

void RenderStuff::SetRefRect(EffectHost& host, const std::array<maths::vector4, 4>& rects) const {
  for (int rect = 0; rect < 4; ++rect) Set(host, rectSlots_[rect], rects[rect]);
}

bool RenderBlit::Create(EffectHost& host) {
  if (!SkinPass::Create(host, kImageBlitMaterial)) return false;
  textureSlot_ = Uniform(host, "TEXTURE_DIFFUSE");
  return true;
}

void RenderBlit::SetTexture(EffectHost& host, gpu::RenderTargetHandle input) const {
  SetTarget(host, textureSlot_, input);
}

}  // namespace glimmora::posteffect
