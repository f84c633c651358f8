#pragma once
// Record (module `record`) and UserCallEvent (module `user_call_event`): the event sources of
// recording and of the host's user calls on the runtime's event bus. They keep no state.
//
// Record pushes its start and stop records whether or not anybody listens; UserCallEvent pushes
// only while the bus has a listener for the user-event source.
#include "value/value.h"

namespace glimmora::camera {

struct Record {
  // {staticID = RecordComponent, eventType = Start of RecordEvent}, without params.
  static void OnRecordStart();
  // {staticID = RecordComponent, eventType = Stop of RecordEvent}, without params.
  static void OnRecordStop();
};

struct UserCallEvent {
  // {staticID = UserEventComponent, eventType, params = extraInfo}, when somebody listens.
  static void Call(const value::Value& eventType, const value::Value& extraInfo);
};

}  // namespace glimmora::camera
