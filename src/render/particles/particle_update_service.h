#pragma once
// ParticleUpdateService: advances the scheduled particle emitters on the runtime's worker services,
// one ParticleUpdateAgent service (particle_update_agent.h) per service thread. Emitters are handed
// to agents in turn (an emitter scheduled again before the next AsyncUpdate goes to the same agent,
// so no emitter is updated by two agents at once); AsyncUpdate lets every agent run its list in
// parallel and suspends the calling script context (corelib::Context) until all have answered
// through the entry's callback registry. The suspension has the services system's time-out: past it
// the frame goes on with a logged error, and answers of an update given up count for nothing. With
// no agent the service updates the emitters itself, at once.
//
// One service per runtime (Get<ParticleUpdateService>()); used on the script thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/corelib/services/service_context.h"
#include "platform/corelib/services/service_proxy.h"
#include "runtime/runtime_fwd.h"
#include "value/function.h"

namespace glimmora::render {

class ScheduledEmitter;

class ParticleUpdateService {
 public:
  static constexpr double kDefaultSpan = 0.0333;

  explicit ParticleUpdateService(runtime::Runtime& runtime) : runtime_(runtime) {}

  // The number of agents the set-up makes (a host's setting); by default the services system's
  // number of service threads. Only a set-up that has not run yet takes it.
  void SetThreadCount(int count) { threadCount_ = count; }

  void Initialize();
  void Scheduled(const std::string& sceneId, const std::string& nodeId,
                 std::optional<double> span = std::nullopt);
  void AsyncUpdate();
  // An agent's answer to the update of that number (on the script thread).
  void OnAsyncUpdateDone(std::int64_t update);
  // Asks every agent to release memory; nothing before the set-up has finished.
  std::optional<bool> Clear();

  bool inited() const { return inited_; }
  int workercount() const { return workercount_; }
  int index() const { return index_; }
  bool needupdate() const { return needupdate_; }
  // The agent position (from 1) an emitter was given since the last AsyncUpdate, or 0.
  int AgentOf(const std::string& nodeId) const;
  // How many schedulings went to the agent at the position since the last AsyncUpdate.
  int ScheduledCount(int position) const;

 private:
  runtime::Runtime& runtime_;
  bool inited_ = false, initing_ = false, needupdate_ = false;
  int threadCount_ = -1, workercount_ = 0, index_ = 1, donecount_ = 0;
  std::int64_t update_ = 0;  // the number of the running (or last) update
  value::FunctionPtr onDone_;
  std::vector<corelib::ServiceProxyPtr> workers_;
  std::vector<int> scheduledCounts_;
  std::map<std::string, int> scheduled_;
  std::shared_ptr<corelib::Context> resumer_;
  // Without agents: what the service updates itself.
  std::vector<std::pair<std::shared_ptr<const ScheduledEmitter>, double>> inline_;
};

}  // namespace glimmora::render
