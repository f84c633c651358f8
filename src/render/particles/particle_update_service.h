#pragma once
// ParticleUpdateService: advances the scheduled particle emitters on service threads, one
// ParticleUpdateAgent per thread. Emitters are handed to agents in turn (an emitter scheduled again
// before the next AsyncUpdate goes to the same agent, so no emitter is updated by two agents at
// once); AsyncUpdate lets every agent run its list in parallel and returns when all have answered.
// Inside a suspendable context the calling context is paused until then (the host resumes it);
// on the thread's own stack the call waits. An agent that does not answer within the answer limit
// is given up with a logged error, so a frame never hangs. With no service thread the service
// updates the emitters itself, at once.
//
// One service per runtime (runtime::Current().Get<ParticleUpdateService>()); used on the script
// thread only.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "render/particles/particle_update_agent.h"

namespace glimmora::render {

class ParticleUpdateService {
 public:
  static constexpr double kDefaultSpan = 0.0333;
  static constexpr std::chrono::milliseconds kAnswerLimit{2000};

  ParticleUpdateService() = default;
  ~ParticleUpdateService() = default;

  // The number of service threads set-up will use (a host's setting; by default the machine's
  // hardware threads less one, at most 8). Only a set-up that has not run yet takes it.
  void SetThreadCount(int count) { threadCount_ = count; }

  void Initialize();
  void Scheduled(const std::string& sceneId, const std::string& nodeId,
                 std::optional<double> span = std::nullopt);
  void AsyncUpdate();
  // An agent's answer to the running update (any thread); answers to an update given up count
  // for nothing.
  void OnAsyncUpdateDone() { Answer(generation_); }
  // Asks every agent to release memory; nothing before the set-up has finished.
  std::optional<bool> Clear();

  bool inited() const { return inited_; }
  int workercount() const { return workercount_; }
  int index() const { return index_; }
  bool needupdate() const { return needupdate_; }
  // The agent position (from 1) an emitter was given since the last AsyncUpdate, or 0.
  int AgentOf(const std::string& nodeId) const;
  const ParticleUpdateAgent* Agent(int position) const;

 private:
  bool WaitForAnswers();
  void Answer(std::uint64_t generation);
  // First, so that they outlive the agents' threads.
  std::mutex mutex_;
  std::condition_variable answered_;
  std::atomic<int> donecount_{0};
  std::atomic<std::uint64_t> generation_{0};
  bool inited_ = false, initing_ = false, needupdate_ = false;
  int threadCount_ = -1, workercount_ = 0, index_ = 1;
  std::vector<std::unique_ptr<ParticleUpdateAgent>> workers_;
  std::map<std::string, int> scheduled_;
  // Without agents: what the service updates itself.
  std::vector<std::pair<std::string, std::string>> inline_;
  std::vector<double> inlineSpans_;
};

}  // namespace glimmora::render
