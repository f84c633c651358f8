/*
 * Runs the emitter updates of one service thread. Scheduled calls fill a list, AsyncUpdate works
 * through it and answers the script side, and Initialize must come first because it supplies the
 * agent to answer. UpdateEmitterNode is shared with the service, which calls it directly when it
 * has no agents.
 */
#include "render/particles/particle_update_agent.h"

#include <utility>
#include <vector>

#include "platform/corelib/services/service_agent.h"
#include "platform/corelib/services/service_log.h"
#include "platform/tamrixcore/particles/cpu_emitter.h"
#include "platform/tamrixcore/particles/gpu_emitter.h"

namespace glimmora::render {

using corelib::ServiceArg;
using corelib::ServiceValue;
using corelib::ServiceValues;

namespace {

class ParticleUpdateAgent : public corelib::ServiceModule {
 public:
  ParticleUpdateAgent() {
    Define("Initialize", [this](const ServiceValues& args) {
      agent_ = ServiceArg(args, 0).asAgent();
      callbackindex_ = ServiceArg(args, 1).asInteger().value_or(0);
      Schedulelist.clear();
      if (!agent_) corelib::ServiceLogError("particleupdateagent: Initialize needs the agent to answer");
      return ServiceValues{};
    });
    Define("Scheduled", [this](const ServiceValues& args) {
      // The span is argument 2 and the emitter argument 3; the ids before them are not read. A
      // scheduling without an emitter still adds an entry, with a null pointer that the update
      // skips.
      Schedulelist.emplace_back(ServiceArg(args, 3).asPayloadOf<ScheduledEmitter>(),
                                ServiceArg(args, 2).asNumber().value_or(0.0));
      return ServiceValues{};
    });
    Define("AsyncUpdate", [this](const ServiceValues& args) {
      // An emitter listed twice is advanced twice, once by each span.
      for (const auto& [emitter, span] : Schedulelist)
        if (emitter) UpdateEmitterNode(emitter->Node(), span);
      // Emptied before the answer, which may let the script side go on and schedule for the next
      // update.
      Schedulelist.clear();
      // Answered even when the list was empty, because the service waits for every agent.
      if (agent_) agent_->CallbackFunction(callbackindex_, {ServiceArg(args, 0)});
      return ServiceValues{};
    });
    Define("Clear", [this](const ServiceValues&) {
      // Gives back spare capacity only; entries still waiting for an update stay listed.
      Schedulelist.shrink_to_fit();
      return ServiceValues{ServiceValue::boolean(true)};
    });
  }

 private:
  corelib::AgentPtr agent_;
  std::int64_t callbackindex_ = 0;
  std::vector<std::pair<std::shared_ptr<const ScheduledEmitter>, double>> Schedulelist;
};

}  // namespace

void UpdateEmitterNode(const tamrixcore::NodePtr& node, double span) {
  // The weak reference yields null for a destroyed emitter, and a node may also be released while
  // still referenced.
  if (!node || node->isReleased()) return;
  if (auto cpu = std::dynamic_pointer_cast<tamrixcore::CPUEmitter>(node)) return cpu->Update(span);
  if (auto gpu = std::dynamic_pointer_cast<tamrixcore::GPUEmitter>(node)) gpu->Update(span);
}

void RegisterParticleUpdateAgent(corelib::IServicesSystem& services) {
  if (services.HasModule(kParticleUpdateAgentModule)) return;
  services.RegisterModule(std::string(kParticleUpdateAgentModule),
                          [] { return std::make_unique<ParticleUpdateAgent>(); });
}

}  // namespace glimmora::render
