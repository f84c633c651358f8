/*
 * Spreads scheduled emitters over worker agents and holds the calling context until they have
 * finished. Initialize makes the agents and registers the callback they answer through; Scheduled
 * then gives each emitter an agent, AsyncUpdate starts a numbered update, and OnAsyncUpdateDone
 * counts the answers and resumes the context on the last one. With no agents, the same calls
 * collect emitters in a local list and update them directly.
 */
#include "render/particles/particle_update_service.h"

#include <algorithm>

#include "core/services/callback_registry.h"
#include "platform/corelib/log.h"
#include "platform/corelib/services/services_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "render/particles/particle_update_agent.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"

namespace glimmora::render {

using corelib::ServiceValue;

void ParticleUpdateService::Initialize() {
  // A call made while the set-up is still running also returns here, so agents are made once.
  if (inited_ || initing_) return;
  initing_ = true;
  auto& log = runtime_.Get<corelib::ILogSystem>();
  auto& services = runtime_.Get<corelib::IServicesSystem>();
  log.Warning("ParticleUpdateService setup");
  // An answer without a job id reads as the id -1, which no job has.
  onDone_ = value::MakeFunction(
      "ParticleUpdateService:OnAsyncUpdateDone",
      value::Unpacked([this](std::optional<std::int64_t> job) { OnAsyncUpdateDone(job.value_or(-1)); }));
  const core::CallbackRegistry::Registration answer =
      runtime_.Get<core::CallbackRegistry>().RegisterCallback(onDone_);
  // A negative setting takes the system's count. A setting of 100 gives 64 agents, and 0 selects
  // the local list.
  const int threads = std::clamp(threadCount_ < 0 ? services.GetThreadCount() : threadCount_, 0, 64);
  log.Log("ParticleUpdateService: " + std::to_string(threads) + " service threads");
  if (threads == 0) log.Warning("ParticleUpdateService: no service thread; emitters are updated at once");
  index_ = 1;
  workercount_ = 0;
  workers_.clear();
  scheduled_.clear();
  needupdate_ = false;
  RegisterParticleUpdateAgent(services);
  for (int i = 0; i < threads; ++i) {
    corelib::ServiceProxyPtr agent = services.Create(kParticleUpdateAgentModule);
    if (!agent) break;  // logged by the services system
    // Each agent sends this index back with its answer, which leads the answer to onDone_.
    agent->Call("Initialize", {ServiceValue::agent(answer.agent), ServiceValue::integer(answer.index)});
    workers_.push_back(std::move(agent));
  }
  // Counted from the agents really made, as the loop may have stopped early; the rotation and the
  // wait both rely on this number.
  workercount_ = static_cast<int>(workers_.size());
  scheduledCounts_.assign(workers_.size(), 0);
  inited_ = true;
  initing_ = false;
  log.Warning("ParticleUpdateService done");
}

void ParticleUpdateService::Scheduled(const std::string& sceneId, const std::string& nodeId,
                                      std::optional<double> span) {
  // Schedulings made before the set-up has finished are dropped.
  if (!inited_) return;
  needupdate_ = true;
  const double step = span.value_or(kDefaultSpan);
  // The emitter is found now, on the script thread; it may be missing.
  tamrixcore::ScenePtr scene = runtime_.Get<tamrixcore::Engine>().GetSceneManager().GetSceneById(sceneId);
  tamrixcore::NodePtr node = scene ? scene->GetNode(nodeId) : nullptr;
  auto emitter = node ? std::make_shared<const ScheduledEmitter>(node) : nullptr;
  // Nothing is entered in scheduled_ here, so AgentOf answers 0 for these emitters.
  if (workercount_ == 0) return inline_.emplace_back(emitter, step), void();
  auto [at, fresh] = scheduled_.try_emplace(nodeId, index_);
  // Positions run from 1: with 3 agents, new emitters go to 1, 2, 3, then 1 again. The turn moves
  // only for an emitter not yet listed, and AsyncUpdate does not reset it.
  if (fresh) index_ = index_ % workercount_ + 1;
  const auto position = static_cast<std::size_t>(at->second - 1);
  ++scheduledCounts_[position];
  workers_[position]->Call(
      "Scheduled", {ServiceValue::string(sceneId), ServiceValue::string(nodeId), ServiceValue::number(step),
                    emitter ? ServiceValue::payload(emitter) : ServiceValue()});
}

void ParticleUpdateService::AsyncUpdate() {
  if (!inited_ || !needupdate_) return;
  if (workercount_ == 0) {
    for (const auto& [emitter, span] : inline_)
      if (emitter) UpdateEmitterNode(emitter->Node(), span);
    inline_.clear();
    needupdate_ = false;
    return;
  }
  // The count and the number must be set before the agents are called, so that their answers are
  // measured against this update.
  donecount_ = 0;
  ++update_;
  for (auto& agent : workers_) agent->Call("AsyncUpdate", {ServiceValue::integer(update_)});
  scheduled_.clear();
  std::fill(scheduledCounts_.begin(), scheduledCounts_.end(), 0);
  // The answer that resumes the context lets go of `resumer_`; the wait holds its own reference.
  const std::shared_ptr<corelib::Context> context = corelib::Context::GetServiceContext();
  resumer_ = context;
  // Without a context there is nothing to suspend, so the error is logged at once. With 4 agents
  // and 3 answers the message reports 1.
  if (!context || !context->Pasue())
    corelib::LogError("ParticleUpdateService: " + std::to_string(workercount_ - donecount_) +
                      " agents did not answer; the frame goes on without them");
  // After a time-out this keeps a late last answer from resuming a context that has already gone
  // on.
  resumer_.reset();
  needupdate_ = false;
}

void ParticleUpdateService::OnAsyncUpdateDone(std::int64_t update) {
  // During update 7, an answer numbered 6 is dropped here.
  if (update != update_ || donecount_ >= workercount_) return;  // an update given up
  if (++donecount_ < workercount_ || !resumer_) return;
  // Moved out first, so the member is already empty when the resumed code runs, while this
  // reference keeps the context alive.
  std::shared_ptr<corelib::Context> resumer = std::move(resumer_);
  resumer->Resume();
}

std::optional<bool> ParticleUpdateService::Clear() {
  if (!inited_) return std::nullopt;
  for (auto& agent : workers_) agent->Call("Clear");
  return true;
}

int ParticleUpdateService::AgentOf(const std::string& nodeId) const {
  auto it = scheduled_.find(nodeId);
  return it == scheduled_.end() ? 0 : it->second;
}

int ParticleUpdateService::ScheduledCount(int position) const {
  return position >= 1 && position <= workercount_ ? scheduledCounts_[static_cast<std::size_t>(position - 1)]
                                                   : 0;
}

}  // namespace glimmora::render
