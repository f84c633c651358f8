/*
 * Puts a particle node's updates on the service shared by its runtime: construction sets that
 * service up, and AsyncUpdate passes on the scene id, node id and span.
 */
#include "render/particles/async_particle_node.h"

#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "render/particles/particle_update_service.h"
#include "runtime/runtime.h"

namespace glimmora::render {

AsyncParticleNode::AsyncParticleNode(runtime::Runtime& runtime)
    : ParticleNode(runtime.Get<tamrixcore::Engine>()), updates_(runtime.Get<ParticleUpdateService>()) {
  // Further nodes of the same runtime may repeat this call, since Initialize returns once the
  // set-up has begun.
  updates_.Initialize();
}

void AsyncParticleNode::AsyncUpdate(double span) {
  if (!HasEmitter()) return corelib::LogError("ParticleNode.AsyncUpdate: the node has no emitter");
  updates_.Scheduled(sceneId, nodeId, span);
}

}  // namespace glimmora::render
