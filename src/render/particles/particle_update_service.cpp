#include "render/particles/particle_update_service.h"

#include <algorithm>
#include <thread>

#include "platform/corelib/log.h"
#include "platform/corelib/suspendable_context.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"

namespace glimmora::render {
namespace {

int MachineThreads() {
  const int hardware = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(hardware - 1, 1, 8);
}

}  // namespace

void ParticleUpdateService::Initialize() {
  if (inited_ || initing_) return;
  initing_ = true;
  auto& log = runtime::Current().Get<corelib::ILogSystem>();
  log.Warning("ParticleUpdateService setup");
  const int threads = std::clamp(threadCount_ < 0 ? MachineThreads() : threadCount_, 0, 64);
  log.Log("ParticleUpdateService: " + std::to_string(threads) + " service threads");
  if (threads == 0) log.Warning("ParticleUpdateService: no service thread; emitters are updated at once");
  index_ = 1;
  workercount_ = threads;
  workers_.clear();
  scheduled_.clear();
  needupdate_ = false;
  for (int i = 0; i < threads; ++i) {
    workers_.push_back(std::make_unique<ParticleUpdateAgent>());
    workers_.back()->Initialize([this] { OnAsyncUpdateDone(); });
  }
  inited_ = true;
  initing_ = false;
  log.Warning("ParticleUpdateService done");
}

void ParticleUpdateService::Scheduled(const std::string& sceneId, const std::string& nodeId,
                                      std::optional<double> span) {
  if (!inited_) return;
  needupdate_ = true;
  const double step = span.value_or(kDefaultSpan);
  if (workercount_ == 0) {
    inline_.emplace_back(sceneId, nodeId);
    inlineSpans_.push_back(step);
    return;
  }
  auto [at, fresh] = scheduled_.try_emplace(nodeId, index_);
  if (fresh) index_ = index_ % workercount_ + 1;
  workers_[static_cast<std::size_t>(at->second - 1)]->Scheduled(sceneId, nodeId, step);
}

void ParticleUpdateService::AsyncUpdate() {
  if (!inited_ || !needupdate_) return;
  if (workercount_ == 0) {
    auto& scenes = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager();
    for (std::size_t i = 0; i < inline_.size(); ++i) {
      tamrixcore::ScenePtr scene = scenes.GetSceneById(inline_[i].first);
      UpdateEmitterNode(scene ? scene->GetNode(inline_[i].second) : nullptr, inlineSpans_[i]);
    }
    inline_.clear(), inlineSpans_.clear();
    needupdate_ = false;
    return;
  }
  donecount_ = 0;
  const std::uint64_t generation = ++generation_;
  for (auto& agent : workers_) agent->AsyncUpdate([this, generation] { Answer(generation); });
  scheduled_.clear();
  if (!WaitForAnswers())
    corelib::LogError("ParticleUpdateService: " + std::to_string(workercount_ - donecount_) +
                      " agents did not answer in time; the frame goes on without them");
  needupdate_ = false;
}

bool ParticleUpdateService::WaitForAnswers() {
  const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
  auto done = [this] { return donecount_.load() >= workercount_; };
  if (corelib::SuspendableContext::Current()) {
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      corelib::SuspendableContext::Pause();
      if (!done()) std::this_thread::yield();
    }
    return done();
  }
  std::unique_lock lock(mutex_);
  return answered_.wait_until(lock, deadline, done);
}

void ParticleUpdateService::Answer(std::uint64_t generation) {
  {
    std::lock_guard lock(mutex_);
    if (generation != generation_) return;
    ++donecount_;
  }
  answered_.notify_all();
}

std::optional<bool> ParticleUpdateService::Clear() {
  if (!inited_) return std::nullopt;
  for (auto& agent : workers_) agent->Clear();
  return true;
}

int ParticleUpdateService::AgentOf(const std::string& nodeId) const {
  auto it = scheduled_.find(nodeId);
  return it == scheduled_.end() ? 0 : it->second;
}

const ParticleUpdateAgent* ParticleUpdateService::Agent(int position) const {
  return position >= 1 && position <= workercount_ ? workers_[static_cast<std::size_t>(position - 1)].get()
                                                   : nullptr;
}

}  // namespace glimmora::render
