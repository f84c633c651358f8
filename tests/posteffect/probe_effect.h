#pragma once
// A library effect whose steps a test writes: registered in the runtime's post-effect catalogue under
// a script path of the test's choosing, each entity of it running the test's Initialize and
// Process (by default: queue 100 and a copy of Scene into Output through the blit material).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "posteffect/effect.h"

namespace glimmora::posteffect::testing {

struct ProbeScript {
  // What the effect's Initialize does after making its blit material and quad; answers the queue.
  std::function<std::optional<int>(EffectHost& host, maths::vector2 size)> initialize;
  // What its Process does; none: the copy of Scene into Output.
  std::function<void(EffectHost& host, gpu::RenderContext& context, gpu::RenderTargetHandle original,
                     gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output)>
      process;
  std::function<void(maths::vector2 size)> resizeview;
};

// Registers the script under `path` (the script object must outlive the entities made from it).
void RegisterProbe(const std::string& path, const ProbeScript& script);

// Copies `from` into the open pass with the blit material (the quad flipped, as post effects draw).
void Blit(EffectHost& host, gpu::RenderContext& context, gpu::RenderTargetHandle from);

}  // namespace glimmora::posteffect::testing
