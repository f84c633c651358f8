#pragma once
// Receivers: the modules the avatar facade drives (a service of the runtime: Get<Receivers>()). The
// facade's installation makes the receivers in the order skeleton loader, mesh loader, soft-body
// loader, node manager, material manager, background loader, and each registers its callbacks with
// the runtime's event observer once. After ReleaseResource has cleared the observer, the next
// Initialize registers them again, so that a release and a reload work; the receivers keep their
// own state across (the node manager, which does not hear "OnReleaseResource", keeps its nodes).
#include <memory>
#include <vector>

#include "avatar/halvine3d/event_observer.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

class Receiver {
 public:
  virtual ~Receiver() = default;
  // Registers the receiver's callbacks (through CreateInovation) with the observer.
  virtual void Register(EventObserver& observer) = 0;
};

class Receivers {
 public:
  explicit Receivers(runtime::Runtime& runtime);

  // Adds a receiver after those made so far; it registers at once while the set is registered. The
  // set shares the receiver with whoever else holds it (the node manager is a value too).
  Receiver& Add(std::shared_ptr<Receiver> receiver);
  // Registers every receiver unless they are registered already.
  void RegisterAll();
  // The observer has been cleared: the next RegisterAll registers again.
  void Forget() { registered_ = false; }
  bool Registered() const { return registered_; }
  // The first receiver of that class, or null.
  template <class T>
  T* Find() const {
    for (const auto& receiver : receivers_)
      if (auto* found = dynamic_cast<T*>(receiver.get())) return found;
    return nullptr;
  }

  // The node manager module (the facade's GetNodeMgr); absent until a node manager is made.
  const value::Value& NodeManager() const { return nodeManager_; }
  void SetNodeManager(value::Value module) { nodeManager_ = std::move(module); }

 private:
  EventObserver& observer_;
  std::vector<std::shared_ptr<Receiver>> receivers_;
  bool registered_ = false;
  value::Value nodeManager_;
};

}  // namespace glimmora::avatar::halvine3d
