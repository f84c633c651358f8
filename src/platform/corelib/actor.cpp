/*
 * Gives an actor its identity when it is made and keeps its ordered child list. Make is the one
 * way in, also for the type record's factory, since the constructor is private; the constructor
 * draws the object id and then a static id.
 */
#include "platform/corelib/actor.h"

#include <algorithm>

#include "platform/corelib/static_id.h"
#include "runtime/local_count.h"
#include "runtime/runtime.h"

namespace glimmora::corelib {
namespace {

// The object ids of the runtime's actors, from 1.
const char kActorIds = 0;

// The address of kActorIds is the key of the count; its value plays no part.
std::uint64_t NextActorId() {
  return static_cast<std::uint64_t>(runtime::NextInCount(runtime::Current(), &kActorIds));
}

}  // namespace

const value::NativeTypeRecord& Actor::Type() {
  static const value::NativeTypePtr record = value::MakeNativeType(
      "Actor", nullptr, [](const value::NativePtr&, bool) -> value::NativePtr { return Actor::Make(); });
  return *record;
}

Actor::Actor() : objectId_(NextActorId()) {
  SetStaticID(GenerateStaticID());
}

std::shared_ptr<Actor> Actor::Make(std::string name) {
  // make_shared could not reach the private constructor.
  std::shared_ptr<Actor> actor(new Actor());
  actor->name_ = std::move(name);
  return actor;
}

bool Actor::AttachNode(const value::NativePtr& child) {
  if (!child || child->isReleased() || child.get() == this) return false;
  std::erase(children_, child);
  children_.push_back(child);
  return true;
}

bool Actor::DetachNode(const value::NativePtr& child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return false;
  children_.erase(it);
  return true;
}

}  // namespace glimmora::corelib
