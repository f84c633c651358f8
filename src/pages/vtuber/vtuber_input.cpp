// The avatar app's entry: the one-finger drag and the pinch handed to the view controller, the
// touch, gesture and screen-rotation events of the event bus, and the keys.
#include "core/logging.h"
#include "engine/input/keyboard_delegate.h"
#include "pages/shell/input_dispatch.h"
#include "pages/vtuber/main_vtuber.h"
#include "pages/vtuber/vtuber_operations.h"
#include "platform/tamrixcore/action_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/touch_info.h"
#include "runtime/runtime.h"

namespace glimmora::pages::vtuber {
namespace {

using Sensors = tamrixcore::SensorsTrackingComponent;

// Gives one finger state 1 and two fingers state 2; zero, three or more give no state, which
// clears CurCtrlState.
std::optional<int> ControlState(std::int64_t points) {
  if (points == 1) return 1;
  if (points == 2) return 2;
  return std::nullopt;
}

}  // namespace

void main_vtuber::BindInputOperations() {
  using Op = feature::VtuberMainEntry;
  Bind(Op::OnTouch, [this](const value::Value& touch) { OnTouch(touch); });
  // A value that holds no touch record is dropped without a log line here, while OnTouch reports
  // it.
  Bind(Op::VtuberHandleTouch, [this](const value::Value& touch) {
    if (const auto info = touch.asHandleOf<tamrixcore::TouchInfo>()) VtuberHandleTouch(*info);
  });
  Bind(Op::OnKeyboard,
       [this](const value::Value& key, const value::Value& status) { return OnKeyboard(key, status); });
  Bind(Op::_DispatchVtuberTouchGesture, [this] { _DispatchVtuberTouchGesture(); });
  Bind(Op::_DispatchScreenRotation, [this] { _DispatchScreenRotation(); });
  Bind(Op::_DispatchTouchGesture, [this] { _DispatchTouchGesture(); });
}

void main_vtuber::OnTouch(const value::Value& touchinfo) {
  const auto info = touchinfo.asHandleOf<tamrixcore::TouchInfo>();
  if (!info) {
    core::ERROR("main_vtuber OnTouch needs a touch record");
    return;
  }
  runtime::RuntimeScope scope(Runtime());
  VtuberHandleTouch(*info);
  shell::PushTouches(Runtime(), *info);
}

// Turns absolute finger positions into steps. lastpos lives on between calls, so the first
// callback of a drag only records where the finger is and the second is the first to move the
// avatar.
void main_vtuber::VtuberHandleTouch(const tamrixcore::TouchInfo& touch) {
  if (!vtuberManager.truthy()) return;
  const value::Value controller = ViewController();
  if (!controller.truthy()) {
    core::ERROR("view controll is nil, controll nothing!!!");
    return;
  }
  LastCtrlState = CurCtrlState;
  const std::int64_t points = touch.GetPointCount();
  CurCtrlState = ControlState(points);
  // The control states are updated for any finger count, but only one finger drags; with other
  // counts lastpos keeps the last one-finger position.
  if (points != 1) return;
  const std::optional<tamrixcore::TouchInfo::TouchType> type = touch.GetTouchType(1);
  const std::optional<maths::vector2> point = touch.GetTouchPoint(1);
  // The end of a touch, or a missing point, forgets both positions, so the next drag does not
  // begin with a jump from where this one stopped.
  if (type == tamrixcore::TouchInfo::TT_RELEASE || !point) {
    lastpos.reset();
    currentpos.reset();
    return;
  }
  currentpos = *point;
  // From (100, 200) to (110, 195) the step is (10, -5): RotateAvatar gets 10 and MoveAvatar gets
  // -5.
  if (lastpos) {
    const maths::vector2 step = *currentpos - *lastpos;
    Ask(controller, "RotateAvatar", {value::Num(step.x)});
    Ask(controller, "MoveAvatar", {value::Num(step.y)});
  }
  lastpos = currentpos;
}

bool main_vtuber::OnKeyboard(const value::Value& key, const value::Value& status) {
  runtime::RuntimeScope scope(Runtime());
  // The debug hooks must stay paired around the delegate's call. The answer is true whatever the
  // delegate did with the key.
  DebugOn();
  Runtime().Get<engine::KeyboardDelegate>().OnKeyboard(key, status);
  DebugOff();
  return true;
}

void main_vtuber::_DispatchVtuberTouchGesture() {
  if (!vtuberManager.truthy()) return;
  const value::Value controller = ViewController();
  if (!controller.truthy()) return;
  const tamrixcore::IActionSystem& actions = Runtime().Get<tamrixcore::Engine>().GetActionSystem();
  const std::int64_t records = actions.GetSensorDataCount(Sensors::ORVEL_SENSOR_GESTURE_SCALE);
  // Indices start at 1. Only a frame with exactly one scale record counts; with none or several,
  // scale stays empty and the pinch ends below.
  const std::optional<tamrixcore::SensorData> scale =
      records == 1 ? actions.GetSensorDataByIndex(Sensors::ORVEL_SENSOR_GESTURE_SCALE, 1) : std::nullopt;
  if (!scale) {
    startmove = 1;
    currentmove.reset();
    return;
  }
  // Factors multiply up over the pinch while startmove stays 1. Factors 1.1 and then 1.2 make
  // currentmove 1.1 and then 1.32, so MoveCamera gets 0.1 and then 0.32: the offset since the
  // pinch began, not the change since the last frame.
  currentmove = currentmove.value_or(startmove) * scale->code;
  Ask(controller, "MoveCamera", {value::Num(*currentmove - startmove)});
}

void main_vtuber::_DispatchScreenRotation() {
  shell::PushScreenRotation(Runtime());
}

void main_vtuber::_DispatchTouchGesture() {
  shell::PushGestures(Runtime());
}

}  // namespace glimmora::pages::vtuber
