// Screen rotation, gestures and touches as records on the global event bus, as every page dispatches
// them (pages/shell/input_dispatch.h).
#include "camera/camera_entry.h"
#include "camera/frame_steps.h"
#include "pages/shell/input_dispatch.h"

namespace glimmora::camera {

void PushScreenRotation(CameraEntry& entry) {
  pages::shell::PushScreenRotation(entry.Runtime());
}

void PushGestures(CameraEntry& entry) {
  pages::shell::PushGestures(entry.Runtime());
}

void PushTouches(CameraEntry& entry, const tamrixcore::TouchInfo& touch) {
  pages::shell::PushTouches(entry.Runtime(), touch);
}

}  // namespace glimmora::camera
