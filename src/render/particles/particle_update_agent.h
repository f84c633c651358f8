#pragma once
// ParticleUpdateAgent: the worker-service module of the particle update service (one service per
// agent, made by module name through the runtime's services system). Its calls run on its service
// thread in the order they were made:
//
//   Initialize (agent, callback index)   keeps where to answer and starts an empty list
//   Scheduled (scene id, node id, span, emitter)   appends the emitter with its span
//   AsyncUpdate (update number)   updates the listed emitters in order, empties the list and answers
//                                 CallbackFunction (index, update number) on its agent
//   Clear ()   releases what the list no longer references
//
// The emitter is looked up on the script thread when it is scheduled and crosses as a
// ScheduledEmitter; the service thread touches nothing but the emitters handed to it, while the
// script side waits for every agent's answer.
#include <memory>
#include <string_view>

#include "platform/corelib/services/service_module.h"
#include "platform/corelib/services/services_system.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::render {

inline constexpr std::string_view kParticleUpdateAgentModule =
    "tamrixutility.tamrixnode.asyncparticle.particleupdateagent";

// The emitter of one scheduling (held weakly: an emitter destroyed meanwhile is skipped).
class ScheduledEmitter : public corelib::ServicePayload {
 public:
  explicit ScheduledEmitter(const tamrixcore::NodePtr& node) : node_(node) {}
  tamrixcore::NodePtr Node() const { return node_.lock(); }
  // It stands for no new object on the script side.
  value::NativePtr MakeOnScriptThread() const override { return nullptr; }

 private:
  std::weak_ptr<tamrixcore::Node> node_;
};

// Registers the module once per services system.
void RegisterParticleUpdateAgent(corelib::IServicesSystem& services);

// Advances an emitter node (CPU or GPU) by the span; nothing for a node that is gone or no emitter.
void UpdateEmitterNode(const tamrixcore::NodePtr& node, double span);

}  // namespace glimmora::render
