#pragma once
// The steps of start-up and the frame loop that the frame entries share between their files.
#include "core/core_fwd.h"
#include "core/value_names.h"
#include "feature/entry_steps.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "value/value.h"

namespace glimmora::camera {

class CameraEntry;

// The debug and profiler hooks of the entry's platform.
core::OrvelDebug& EntryDebug(const CameraEntry& entry);

// The per-frame body: run by SyncUpdate, Update and Ontime with the frame time SyncUpdate left.
value::Values RunFrameBody(CameraEntry& entry);
// Rotation and gesture events of the frame (steps between recording and the frame time).
void PushScreenRotation(CameraEntry& entry);
void PushGestures(CameraEntry& entry);
// Touch points become events on the global event bus.
void PushTouches(CameraEntry& entry, const tamrixcore::TouchInfo& touch);

}  // namespace glimmora::camera
