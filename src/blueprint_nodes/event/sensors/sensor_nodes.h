#pragma once
// Folder "event.sensors": the nodes that react to the screen. "Touch Press", "Touch Move" and
// "Touch Release" follow one pointer ("PointerId", read at Run) and give its point as "coord";
// "Rotate Gesture" and "Scale Gesture" run "begin", "keep" (delta or ratio, and the centre) and
// "stop"; "ScreenRotation" runs the output of a new screen rotation (0, 90, 180, 270 degrees).
// While registered, each keeps its sensor of the action system running for its blueprint.
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder EventSensorNodes(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
