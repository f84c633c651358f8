/*
 * Carries a resource through its life: descriptions gather in push order, CreateResource runs the
 * subclass's Build over them, and Discard undoes that while keeping the descriptions for another
 * make.
 */
#include "platform/tamrixcore/resource_entity.h"

#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& IResourceEntity::Type() {
  static const value::NativeTypePtr record = MakeEngineType("IResourceEntity", &IContent::Type());
  return *record;
}

IResourceEntity::IResourceEntity() : IResourceEntity(runtime::Current().Get<Engine>()) {}

bool IResourceEntity::PushMetadata(const MetadataPtr& metadata) {
  if (!metadata || !Accepts(*metadata)) {
    corelib::LogError(GetTypeName() + ": PushMetadata: unsupported description " +
                      (metadata ? metadata->GetTypeName() : std::string("(none)")));
    return false;
  }
  metadata_.push_back(metadata);
  return true;
}

bool IResourceEntity::CreateResource() {
  if (isReleased()) return false;
  // A failed rebuild also clears readiness, even if an earlier build had succeeded.
  ready_ = Build();
  return ready_;
}

void IResourceEntity::Discard() {
  ready_ = false;
  OnDiscard();
}

void IResourceEntity::Release() {
  if (isReleased()) return;
  // Discard runs first, so OnDiscard still sees a resource not yet marked released.
  Discard();
  IContent::Release();
}

}  // namespace glimmora::tamrixcore
