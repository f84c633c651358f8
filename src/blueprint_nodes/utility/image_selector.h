#pragma once
// ImageSelector ("Image Selector"): steps through, or draws from, a list of images on each run.
//
// Inputs: 1 "images" (the paths), 2 "Random", 3 "Loop", 4 "Start Index"; outputs: 1 "path", 2 "total",
// 3 "idx" (the image number, from 1). Exec input 1 "exec" runs a step; exec input 2 "reset" starts a
// new cycle first (position 0) and runs a step. A pull from a node without an exec link runs a step
// as well, unless the compile found a node after the selector's exec output.
//
// The order (the image numbers from "Start Index", wrapping) is built once; with "Loop" each cycle
// shuffles it in place with "Random" (core::SharedRandom::PartialShuffle, accumulating) and ends after
// its last entry. Without "Loop" the last image repeats, or with "Random" every step draws anew. When
// the number of images differs from the length of the order, the order is built again and a new
// cycle begins. The blueprint's reset starts a new cycle; its stop keeps the order and the position.
#include <cstdint>
#include <vector>

#include "blueprint/graph/blue_node.h"
#include "core/helpers/shared_random.h"

namespace glimmora::blueprint {

class ImageSelector : public BlueNode {
 public:
  // What one step reads.
  struct Settings {
    std::int64_t count = 0;
    bool random = true, loop = false;
    std::int64_t startIndex = -1;
  };
  // One step: the image number chosen (0 for none). Exposed for tests.
  std::int64_t Step(const Settings& settings, core::SharedRandom& random);

  Branch Update(std::optional<std::int64_t> execIdx = std::nullopt) override;
  value::Values _OnUpdate(const value::Values& args) override;
  void _OnReset() override { position = 0; }

  std::vector<std::int64_t> sequence;
  std::int64_t position = 0;  // 0: a new cycle
  std::int64_t current = 0;   // 0: none yet

 private:
  void Build(const Settings& settings);
};

}  // namespace glimmora::blueprint
