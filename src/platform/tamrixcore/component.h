#pragma once
// IComponent: what every component of a node shares. The engine drives the lifecycle: Awake once when
// the component first lies on an active node, Start once before its first update, Update and
// LateUpdate each frame while it is active on an active node, Destroy once (deleting a node destroys
// the components below it). Subclasses hook the steps through the On* functions.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/tamrixcore/content.h"
#include "platform/tamrixcore/engine_constants.h"

namespace glimmora::tamrixcore {

class Node;
class SceneStore;
struct SceneVersions;

class IComponent : public IContent {
  GLIMMORA_ENGINE_TYPE()
 public:
  IComponent(ComponentType kind, const std::shared_ptr<Node>& host);

  ComponentType GetComponentType() const { return kind_; }
  std::shared_ptr<Node> GetHostNode() const { return host_.lock(); }
  // The node while the component lies on it (set when the node takes the component, cleared when
  // the node releases it or goes away): the frame's way to its node without locking.
  Node* HostNode() const { return hostNode_; }
  // The change counters of the tree the component lies in (its node's), null off a node.
  SceneVersions* TreeVersions() const { return treeVersions_; }
  // The component's text id, the source of the events it causes: its static id (fresh at creation,
  // the stored one once a bundle reader sets it), so events and references name it alike.
  const std::string& GetContentPath() const { return GetStaticID(); }

  bool Active() const { return active_; }
  void SetActive(bool active);
  // Active itself and its node active in the hierarchy (the node keeps the component told).
  bool isActiveHierarchy() const { return active_ && hostActive_ && !isReleased(); }

  // Awake and Destroy run the class's step through the engine's step router (component_operations.h):
  // the operation the script layer has for the class, or the engine's own step below.
  void Awake();
  void Start();
  void Update(double timespan);
  void LateUpdate(double timespan);
  void Destroy();
  // The engine's own steps: wake once, destroy once.
  void EngineAwake();
  void EngineDestroy();
  // False for a class whose Update and LateUpdate do nothing (UnsteppedComponent): the frame steps
  // then pass it by.
  virtual bool HasFrameSteps() const { return true; }

  bool isAwake() const { return awake_; }
  bool isStarted() const { return started_; }
  bool isDestroyed() const { return destroyed_; }

  void Release() override;

 protected:
  virtual void OnAwake() {}
  virtual void OnStart() {}
  virtual void OnUpdate(double /*timespan*/) {}
  virtual void OnLateUpdate(double /*timespan*/) {}
  virtual void OnDestroy() {}

 private:
  friend class Node;
  friend class SceneStore;
  ComponentType kind_;
  std::weak_ptr<Node> host_;
  Node* hostNode_ = nullptr;
  SceneVersions* treeVersions_ = nullptr;                // the node's, while it holds the component
  mutable std::uint32_t storeSlot_ = ~std::uint32_t{0};  // the slot the scene's store last gave it
  bool hostActive_ = false;                              // the host node is active in the hierarchy
  bool active_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool destroyed_ = false;
};

// A component with no frame steps: its Update and LateUpdate do nothing, so the frame passes it by.
class UnsteppedComponent : public IComponent {
 public:
  using IComponent::IComponent;
  bool HasFrameSteps() const final { return false; }

 protected:
  void OnUpdate(double /*timespan*/) final {}
  void OnLateUpdate(double /*timespan*/) final {}
};

using ComponentPtr = std::shared_ptr<IComponent>;

}  // namespace glimmora::tamrixcore
