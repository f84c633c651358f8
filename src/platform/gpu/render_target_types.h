#pragma once
// Render-target descriptions: attachments, swap tags and clear flags.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/gpu/texture_types.h"

namespace glimmora::gpu {

enum class Attachment { Color0, Color1, DepthStencil };

// Lettered tags mark scratch targets whose content is relied on only within one pass sequence:
// targets with the same letter, size and formats share one storage. Unique targets own theirs and
// keep their content.
enum class SwapTag { Unique, A, B, C, D, E, F };

std::string_view SwapTagName(SwapTag tag);  // "ST_SWAP_UNIQUE", "ST_SWAP_A", ...

// The fraction of the view a target keeps when the view changes size.
struct ViewFraction {
  float x = 1.0f;
  float y = 1.0f;
  friend bool operator==(const ViewFraction&, const ViewFraction&) = default;
};

struct RenderTargetDesc {
  int width = 0;
  int height = 0;
  SwapTag swap_tag = SwapTag::Unique;
  int color_attachments = 1;  // 0, 1 or 2
  PixelFormat color_format = PixelFormat::RGBA8;
  bool depth_stencil = false;
  // A target that follows the view keeps its size as a fraction of the view (set from the view
  // size at creation, or from the first view size when none was set yet); SetViewSize resizes it.
  bool resize_with_view = true;
  // The fraction it keeps when it follows the view; none: its size over the view size.
  std::optional<ViewFraction> view_fraction;
  Sampling sampling;
};

// What the frame needs to know of a target to plan its passes.
struct TargetFacts {
  bool known = false;
  bool host = false;       // a host's frame buffer: nothing of it can be sampled
  bool transient = false;  // lettered: its content is relied on only within one pass sequence
  uint64_t storage = 0;    // targets that answer the same number draw into the same pixels
  int width = 0;
  int height = 0;
  int colors = 0;
  PixelFormat format = PixelFormat::RGBA8;
  bool depth_stencil = false;
  // What sampling each attachment (colour 0, colour 1, depth-stencil) reads (IDevice::StorageOf of its
  // texture), 0 where there is none.
  std::array<uint64_t, 3> attachments{};
};

namespace clear {
inline constexpr uint32_t kColor = 1u << 0;
inline constexpr uint32_t kDepth = 1u << 1;
inline constexpr uint32_t kStencil = 1u << 2;
inline constexpr uint32_t kAll = kColor | kDepth | kStencil;
}  // namespace clear

// A part of a mesh's vertices (indices, for an indexed mesh) to draw: `count` of them from `first`.
struct DrawRange {
  int first = 0;
  int count = 0;
  friend bool operator==(const DrawRange&, const DrawRange&) = default;
};

struct Viewport {
  int x = 0;
  int y = 0;
  int width = 0;  // 0: the whole target
  int height = 0;
  friend bool operator==(const Viewport&, const Viewport&) = default;
};

}  // namespace glimmora::gpu
