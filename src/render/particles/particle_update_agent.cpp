#include "render/particles/particle_update_agent.h"

#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/particles/gpu_emitter.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"

namespace glimmora::render {

void UpdateEmitterNode(const tamrixcore::NodePtr& node, double span) {
  if (!node || node->isReleased()) return;
  if (auto cpu = std::dynamic_pointer_cast<tamrixcore::CPUEmitter>(node)) return cpu->Update(span);
  if (auto gpu = std::dynamic_pointer_cast<tamrixcore::GPUEmitter>(node)) gpu->Update(span);
}

void ParticleUpdateAgent::Initialize(Answer answer) {
  answer_ = std::move(answer);
  list_.clear();
}

void ParticleUpdateAgent::Scheduled(const std::string& sceneId, const std::string& nodeId, double span) {
  tamrixcore::ScenePtr scene =
      runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().GetSceneById(sceneId);
  list_.emplace_back(scene ? scene->GetNode(nodeId) : nullptr, span);
}

void ParticleUpdateAgent::AsyncUpdate(Answer answer) {
  auto list = std::make_shared<decltype(list_)>(std::move(list_));
  list_.clear();
  worker_.Post([list, answer = answer ? std::move(answer) : answer_] {
    for (const auto& [node, span] : *list) UpdateEmitterNode(node.lock(), span);
    if (answer) answer();
  });
}

void ParticleUpdateAgent::Clear() {
  list_.shrink_to_fit();
}

}  // namespace glimmora::render
