/*
 * Plain value types that describe how a draw is set up, with RenderState holding the others by
 * value. Comparison is defaulted throughout, so two states are equal only when every field
 * matches, the place within the queue included.
 */
#pragma once
// Fixed-function state a material asks for: blending, depth, culling, colour mask and stencil.
#include <cstdint>
#include <optional>
#include <string_view>

namespace glimmora::material_text {

enum class RenderQueue { Background, Opaque, Transparent, Overlay };

enum class BlendFactor {
  Zero,
  One,
  SrcColor,
  OneMinusSrcColor,
  DstColor,
  OneMinusDstColor,
  SrcAlpha,
  OneMinusSrcAlpha,
  DstAlpha,
  OneMinusDstAlpha,
  SrcAlphaSaturate,
};

enum class CompareFunc { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

enum class CullMode { Off, Back, Front };

enum class StencilOp { Keep, Zero, Replace, Increment, Decrement, Invert, IncrementWrap, DecrementWrap };

// The default factors keep the source whole and drop the destination (source * 1 + destination * 0
// when the two are added), so they describe plain overwriting. Equality also compares the factors
// while enabled is false: two disabled states with different factors are unequal.
struct BlendState {
  bool enabled = false;
  BlendFactor src_color = BlendFactor::One;
  BlendFactor dst_color = BlendFactor::Zero;
  BlendFactor src_alpha = BlendFactor::One;
  BlendFactor dst_alpha = BlendFactor::Zero;
  friend bool operator==(const BlendState&, const BlendState&) = default;
};

// Both switches start off, so func has no bearing until test is set.
struct DepthState {
  bool test = false;
  bool write = false;
  CompareFunc func = CompareFunc::Less;
  friend bool operator==(const DepthState&, const DepthState&) = default;
};

// The defaults pass every pixel and keep the stored value; the mask covers the low eight bits.
struct StencilState {
  bool enabled = false;
  CompareFunc func = CompareFunc::Always;
  int ref = 0;
  uint32_t mask = 0xff;
  StencilOp fail = StencilOp::Keep;
  StencilOp depth_fail = StencilOp::Keep;
  StencilOp pass = StencilOp::Keep;
  friend bool operator==(const StencilState&, const StencilState&) = default;
};

struct ColorMask {
  bool r = true, g = true, b = true, a = true;
  friend bool operator==(const ColorMask&, const ColorMask&) = default;
};

struct RenderState {
  RenderQueue queue = RenderQueue::Opaque;
  // The place within the queue ("BACKGROUND + 1" is 1): higher places draw later.
  int queueOffset = 0;
  BlendState blend;
  DepthState depth;
  CullMode cull = CullMode::Off;
  ColorMask color_mask;
  StencilState stencil;
  friend bool operator==(const RenderState&, const RenderState&) = default;
};

}  // namespace glimmora::material_text
