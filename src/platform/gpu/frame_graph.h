#pragma once
// The frame as a graph of passes. Every active camera is one pass: it writes its target (through
// its post effects when it has any) and reads the textures its renderables and effects sample. From
// what each pass declares, the graph decides which passes the frame draws:
// - a pass whose first draw copies the picture of the pass right before it, pixel for pixel over the
//   whole of its target, continues that pass: the producer draws straight into the consumer's
//   target and the copy is not drawn (an empty layer, a layer holding only the camera picture, a
//   package camera without effects cost no pass of their own). The producer's target must be a
//   scratch target (lettered: nothing relies on it after the frame) that nothing else samples;
// - a pass whose output no other pass samples (after it, or before it from the frame before),
//   written into a scratch target, is culled.
// Storages, not handles, decide: lettered targets of one size share their pixels.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/gpu/render_target_types.h"

namespace glimmora::gpu {

struct PassNode {
  TargetFacts target;     // the camera's own target (attached last, or the output)
  TargetFacts rendering;  // where its renderables draw: its target, or its scratch picture with effects
  bool whole = true;      // draws the whole target (no viewport of a part)
  bool has_effects = false;
  bool clears_colour = true;
  bool needs_depth = false;  // a renderable tests or writes depth or stencil
  // The storage the first renderable copies over the whole target, pixel for pixel; 0 for none.
  uint64_t copies = 0;
  // Storages its renderables and effects sample, the first renderable's copy left out.
  std::vector<uint64_t> reads;
};

struct PassDecision {
  bool culled = false;
  // The pass whose rendering this one draws its picture into (its final output), or -1: its own target.
  int into = -1;
  // Its first renderable's copy is what the pass before already drew here: not drawn, and the
  // target's colour not cleared.
  bool continues = false;
};

// The decisions for the passes in drawing order.
std::vector<PassDecision> PlanPasses(const std::vector<PassNode>& passes);

}  // namespace glimmora::gpu
