#include "avatar/halvine3d/receivers.h"

#include "runtime/runtime.h"

namespace glimmora::avatar::halvine3d {

Receivers::Receivers(runtime::Runtime& runtime) : observer_(runtime.Get<EventObserver>()) {}

Receiver& Receivers::Add(std::shared_ptr<Receiver> receiver) {
  Receiver& added = *receiver;
  receivers_.push_back(std::move(receiver));
  if (registered_) added.Register(observer_);
  return added;
}

void Receivers::RegisterAll() {
  if (registered_) return;
  registered_ = true;
  for (const auto& receiver : receivers_) receiver->Register(observer_);
}

}  // namespace glimmora::avatar::halvine3d
