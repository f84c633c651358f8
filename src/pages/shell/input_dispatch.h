#pragma once
// The input of a frame as records on the runtime's event bus ({staticID, eventType, params}, each
// handled at once by PushEvent). Nothing is read, and no record built, unless the bus has a listener
// for the source. The camera entry and every page dispatch through these.
//
//   PushTouches         a touch record (TouchInfo): when TouchGlobalPath has listeners, which of
//                       TOUCH_PRESS, TOUCH_MOVE and TOUCH_RELEASE have listeners is asked once; then
//                       each point from 1 whose type has one pushes {index = its id, point};
//   PushGestures        first GestureScalePath, then GestureRotatePath: when the source has listeners,
//                       each sensor record of its kind from 1 whose value is a gesture phase pushes
//                       GESTURE_BEGIN, GESTURE_KEEP or GESTURE_END with the record {value, code, z (the
//                       same number as code), x, y} as its params; other values push nothing;
//   PushScreenRotation  when ScreenRotationChangePath has a listener for SCREEN_ROTATION_CHANGE, the
//                       bridge's GetScreenRotation() (asked only then, and only when the host's AI
//                       offers it) as params, every frame while the listener exists.
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::pages::shell {

// The names the frame's dispatch asks the bus about, as values made once: a page that dispatches
// every frame holds one, so its frames make no text values.
struct DispatchNames {
  DispatchNames();
  value::Value rotationSource, rotationChange, scaleSource, rotateSource;
};

void PushTouches(runtime::Runtime& runtime, const tamrixcore::TouchInfo& touch);
void PushGestures(runtime::Runtime& runtime);
void PushGestures(runtime::Runtime& runtime, const DispatchNames& names);
void PushScreenRotation(runtime::Runtime& runtime);
void PushScreenRotation(runtime::Runtime& runtime, const DispatchNames& names);

}  // namespace glimmora::pages::shell
