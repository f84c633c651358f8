#pragma once
// ParticleUpdateAgent: one service of the particle update service, on a service thread of its own.
// Its calls run in the order they were made. The emitter of a scheduling is looked up on the
// calling (script) thread, when it is scheduled, so the service thread touches nothing but the
// emitters handed to it, while the script thread waits for the answers.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/tamrixcore/node.h"
#include "render/particles/service_worker.h"

namespace glimmora::render {

class ParticleUpdateAgent {
 public:
  using Answer = std::function<void()>;
  // Keeps where to answer and starts an empty list.
  void Initialize(Answer answer);
  // Appends the emitter (found by the scene's and the node's static ids; it may be missing).
  void Scheduled(const std::string& sceneId, const std::string& nodeId, double span);
  // Updates the listed emitters on the service thread, empties the list and answers (through
  // `answer` when given, else where Initialize said).
  void AsyncUpdate(Answer answer = {});
  // Releases what the list no longer references.
  void Clear();
  std::size_t ScheduledCount() const { return list_.size(); }

 private:
  Answer answer_;
  std::vector<std::pair<std::weak_ptr<tamrixcore::Node>, double>> list_;
  ServiceWorker worker_;
};

// Advances an emitter node (CPU or GPU) by the span; nothing for a node that is gone or no emitter.
void UpdateEmitterNode(const tamrixcore::NodePtr& node, double span);

}  // namespace glimmora::render
