#pragma once
// AsyncParticleNode: the particle node whose AsyncUpdate schedules its emitter on the runtime's
// particle update service instead of updating it; the service's AsyncUpdate then advances every
// scheduled emitter on the service threads. Construction sets the service up (once per runtime).
#include "render/nodes/particle_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::render {

class ParticleUpdateService;

class AsyncParticleNode : public ParticleNode {
 public:
  // Schedules on the runtime's service (and is a particle node of its engine).
  explicit AsyncParticleNode(runtime::Runtime& runtime);
  // Schedules the emitter with its scene's and node's static ids; logged and ignored without an
  // emitter.
  void AsyncUpdate(double span) override;

 private:
  ParticleUpdateService& updates_;
};

}  // namespace glimmora::render
