/*
 * Turns recording and user calls into events of a source, a type and params, pushed on the current
 * runtime's dispatcher.
 */
#include "camera/event/record.h"

#include "blueprint_defined/bluedefined.h"
#include "blueprint_events/event_dispatcher.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

namespace Event = blueprint_defined::Event;

// Looked up on each call, so an event goes to the runtime that is current at that moment.
blueprint_events::EventDispatcher& Bus() {
  return runtime::Current().Get<blueprint_events::EventDispatcher>();
}

}  // namespace

void Record::OnRecordStart() {
  Bus().PushEvent({value::Value(Event::RecordComponent), value::Value(Event::RecordEvent::Start), {}});
}

void Record::OnRecordStop() {
  Bus().PushEvent({value::Value(Event::RecordComponent), value::Value(Event::RecordEvent::Stop), {}});
}

void UserCallEvent::Call(const value::Value& eventType, const value::Value& extraInfo) {
  const value::Value source(Event::UserEventComponent);
  // Leaves before an event is built when nobody listens for this source.
  if (!Bus().HasCompListener(source)) return;
  Bus().PushEvent({source, eventType, extraInfo});
}

}  // namespace glimmora::camera
