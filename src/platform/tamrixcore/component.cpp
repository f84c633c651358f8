#include "platform/tamrixcore/component.h"

#include "platform/corelib/static_id.h"
#include "platform/tamrixcore/component_operations.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::tamrixcore {

const core::NativeTypeRecord& IComponent::Type() {
  static const core::NativeTypeRecord& record = RegisterEngineType("IComponent", &IContent::Type());
  return record;
}

IComponent::IComponent(ComponentType kind, const std::shared_ptr<Node>& host) : kind_(kind), host_(host) {
  SetStaticID(corelib::GenerateStaticID());
}

void IComponent::SetActive(bool active) {
  active_ = active;
  if (active_ && isActiveHierarchy()) Awake();
}

bool IComponent::isActiveHierarchy() const {
  if (!active_ || isReleased()) return false;
  auto host = host_.lock();
  return host && host->isActiveHierarchy();
}

void IComponent::Awake() {
  if (destroyed_) return;
  ComponentOperations::Run(*this, ComponentStep::Awake);
}

void IComponent::EngineAwake() {
  if (awake_ || destroyed_ || isReleased()) return;
  awake_ = true;
  OnAwake();
}

void IComponent::Start() {
  if (started_ || destroyed_ || isReleased()) return;
  Awake();
  started_ = true;
  OnStart();
}

void IComponent::Update(double timespan) {
  if (destroyed_ || isReleased()) return;
  OnUpdate(timespan);
}

void IComponent::LateUpdate(double timespan) {
  if (destroyed_ || isReleased()) return;
  OnLateUpdate(timespan);
}

void IComponent::Destroy() {
  if (destroyed_) return;
  ComponentOperations::Run(*this, ComponentStep::Destroy);
}

void IComponent::EngineDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  OnDestroy();
}

void IComponent::Release() {
  if (isReleased()) return;
  Destroy();
  IContent::Release();
}

}  // namespace glimmora::tamrixcore
