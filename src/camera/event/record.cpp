#include "camera/event/record.h"

#include "blueprint/defined/bluedefined.h"
#include "blueprint/events/event_dispatcher.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

namespace Event = blueprint::defined::Event;

blueprint::EventDispatcher& Bus() {
  return runtime::Current().Get<blueprint::EventDispatcher>();
}

}  // namespace

void Record::OnRecordStart() {
  Bus().PushEvent({core::Value(Event::RecordComponent), core::Value(Event::RecordEvent::Start), {}});
}

void Record::OnRecordStop() {
  Bus().PushEvent({core::Value(Event::RecordComponent), core::Value(Event::RecordEvent::Stop), {}});
}

void UserCallEvent::Call(const core::Value& eventType, const core::Value& extraInfo) {
  const core::Value source(Event::UserEventComponent);
  if (!Bus().HasCompListener(source)) return;
  Bus().PushEvent({source, eventType, extraInfo});
}

}  // namespace glimmora::camera
