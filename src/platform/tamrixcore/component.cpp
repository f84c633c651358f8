/*
 * Runs a component's lifecycle through guards, flags and subclass hooks. Awake and Destroy go
 * through ComponentOperations, which can come back as EngineAwake and EngineDestroy, where the
 * flags are set and the hooks called; Start, Update and LateUpdate call their hooks directly.
 */
#include "platform/tamrixcore/component.h"

#include "platform/corelib/static_id.h"
#include "platform/tamrixcore/component_operations.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& IComponent::Type() {
  static const value::NativeTypePtr record = MakeEngineType("IComponent", &IContent::Type());
  return *record;
}

IComponent::IComponent(ComponentType kind, const std::shared_ptr<Node>& host) : kind_(kind), host_(host) {
  SetStaticID(corelib::GenerateStaticID());
}

void IComponent::SetActive(bool active) {
  if (active_ != active && hostNode_) hostNode_->Versions()->TreeChanged();
  active_ = active;
  // Runs even when the flag did not change; EngineAwake ignores a repeat.
  if (active_ && isActiveHierarchy()) Awake();
}

void IComponent::Awake() {
  if (destroyed_) return;
  ComponentOperations::Run(*this, ComponentStep::Awake);
}

void IComponent::EngineAwake() {
  if (awake_ || destroyed_ || isReleased()) return;
  // Set before the hook, so a nested wake from OnAwake returns at once.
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
  // Comes first so that the destroy step runs before the content is released.
  Destroy();
  IContent::Release();
}

}  // namespace glimmora::tamrixcore
