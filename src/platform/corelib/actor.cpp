#include "platform/corelib/actor.h"

#include <algorithm>
#include <atomic>

#include "core/value/native_registry.h"
#include "platform/corelib/static_id.h"

namespace glimmora::corelib {
namespace {
std::atomic<std::uint64_t> nextActorId{1};
}

const core::NativeTypeRecord& Actor::Type() {
  static const core::NativeTypeRecord& record =
      core::NativeRegistry::Instance().Register(std::make_shared<core::NativeTypeRecord>(
          "Actor", nullptr, [](const core::NativePtr&, bool) -> core::NativePtr { return Actor::Make(); }));
  return record;
}

Actor::Actor() : objectId_(nextActorId++) {
  SetStaticID(GenerateStaticID());
}

std::shared_ptr<Actor> Actor::Make(std::string name) {
  std::shared_ptr<Actor> actor(new Actor());
  actor->name_ = std::move(name);
  return actor;
}

bool Actor::AttachNode(const core::NativePtr& child) {
  if (!child || child->isReleased() || child.get() == this) return false;
  std::erase(children_, child);
  children_.push_back(child);
  return true;
}

bool Actor::DetachNode(const core::NativePtr& child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return false;
  children_.erase(it);
  return true;
}

}  // namespace glimmora::corelib
