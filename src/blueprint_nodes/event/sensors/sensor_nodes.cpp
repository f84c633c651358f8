/*
 * Builds the folder of touch, gesture and screen rotation nodes. Each declaration holds a maker
 * that creates a SensorNodeClass with the action system, the sensor to keep running, the bus keys
 * to listen on and, for gestures, a log label. The declaration has an empty OnBus because
 * SensorEventNode registers those keys itself. Pin order matters throughout: the node classes
 * choose outputs by position, not by name.
 */
#include "blueprint_nodes/event/sensors/sensor_nodes.h"

#include "blueprint/core/builtin_types.h"
#include "blueprint_nodes/event/sensors/sensor_event_node.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/engine.h"

namespace glimmora::blueprint {
namespace {

namespace Event = blueprint_defined::Event;
using Sensors = tamrixcore::SensorsTrackingComponent;

// Puts source and type in the order the bus key expects: first who sends, then what happened.
BusKey Key(std::string_view source, std::string_view type) {
  return {value::Value(source), value::Value(type)};
}

// One node listens to all three phases of its source, and GestureNode tells them apart by the
// record.
std::vector<BusKey> GestureKeys(std::string_view source) {
  namespace G = Event::GestureGlobalEvent;
  return {Key(source, G::GESTURE_BEGIN), Key(source, G::GESTURE_KEEP), Key(source, G::GESTURE_END)};
}

// The three touch nodes share this declaration and the source path; the event type alone separates
// press, move and release on the bus.
NodeDeclaration TouchDeclaration(tamrixcore::IActionSystem& actions, std::string file, std::string name,
                                 std::string_view type, std::string coordTips) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  return NodeDeclaration(std::move(file), std::move(name))
      .OnBus({})
      .Class([&actions, type] {
        // Captures the action system by reference and the type as a view, so both must outlive the
        // maker. The second number of the sensor use is the frequency, 0 here.
        return SensorNodeClass::Make<TouchNode>(actions, {Sensors::ORVEL_SENSOR_TOUCH, 0},
                                                {Key(Event::TouchGlobalPath, type)});
      })
      .In("PointerId", value::Value(c.IntType), "start from 0", value::Int(0))
      .Out("coord", MathsType("vector2"), std::move(coordTips))
      .ExecOut("exec", "exec");
}

// Declares either gesture; label, sensor and source all follow from the file name, and the texts
// come from the caller.
NodeDeclaration GestureDeclaration(tamrixcore::IActionSystem& actions, std::string file, std::string name,
                                   std::string first, std::string firstTips, std::string_view what,
                                   std::string_view doing) {
  const value::Value real(core::types::ScriptTypes().FloatType);
  // Any name other than "rotation" is taken as the scale gesture. This must be read before file is
  // moved into the declaration below.
  const bool rotate = file == "rotation";
  const std::string label = rotate ? "[RotateGesture]" : "[ScaleGesture]";
  const int sensor = rotate ? Sensors::ORVEL_SENSOR_GESTURE_ROTATE : Sensors::ORVEL_SENSOR_GESTURE_SCALE;
  const std::string_view source = rotate ? Event::GestureRotatePath : Event::GestureScalePath;
  return NodeDeclaration(std::move(file), std::move(name))
      .OnBus({})
      .Class([&actions, sensor, source, label] {
        // The label is captured by copy, since the local string is gone when the maker runs later.
        return SensorNodeClass::Make<GestureNode>(actions, {sensor, 0}, GestureKeys(source), label);
      })
      .Out(std::move(first), real, std::move(firstTips))
      .Out("x", real, std::string(what) + " center x")
      .Out("y", real, std::string(what) + " center y")
      .ExecOut("begin", "begin to " + std::string(what))
      .ExecOut("keep", "keep " + std::string(doing))
      .ExecOut("stop", "stop " + std::string(doing));
}

}  // namespace

// The action system is taken from the runtime's engine once, and all six node classes refer to
// that same object.
NodeFolder EventSensorNodes(runtime::Runtime& rt) {
  namespace Touch = Event::TouchGlobalEvent;
  tamrixcore::IActionSystem& actions = rt.Get<tamrixcore::Engine>().GetActionSystem();
  const std::string pressTips = "from [-1,1], screen center is origin, left and top is postive";
  return {
      "event.sensors",
      {TouchDeclaration(actions, "press", "Touch Press", Touch::TOUCH_PRESS, pressTips),
       TouchDeclaration(actions, "move", "Touch Move", Touch::TOUCH_MOVE, pressTips),
       TouchDeclaration(actions, "release", "Touch Release", Touch::TOUCH_RELEASE,
                        "range [-1,1], screen center is origin, left and top is postive"),
       GestureDeclaration(actions, "rotation", "Rotate Gesture", "degree",
                          "delta, clockwise is positive, degree is valid when 'keep'", "rotate", "rotating"),
       GestureDeclaration(actions, "scale", "Scale Gesture", "scale",
                          "current/last, scale is valid when 'keep' ", "scale", "scaling"),
       NodeDeclaration("screen_rotation", "ScreenRotation")
           .OnBus({})
           .Class([&actions] {
             // This sensor is the one use here that asks for a named sampling rate. The exec
             // outputs below must keep the order 0, 90, 180, 270, because the node picks them by
             // position: 270 runs the fourth.
             return SensorNodeClass::Make<ScreenRotationNode>(
                 actions, {Sensors::ORVEL_SENSOR_ACCELEROMETER, Sensors::ORVEL_FREQ_UI},
                 {Key(Event::ScreenRotationChangePath, Event::ScreenRotationEvent::SCREEN_ROTATION_CHANGE)});
           })
           .Out("rotation", value::Value(core::types::ScriptTypes().FloatType), "degree")
           .ExecOut("0", "exec")
           .ExecOut("90", "exec")
           .ExecOut("180", "exec")
           .ExecOut("270", "exec")}};
}

}  // namespace glimmora::blueprint
