/*
 * Turns the frame's touches, gesture sensor readings and screen rotation into events on the
 * runtime's bus. Each push function first asks the bus whether its source has a component listener
 * and returns without reading input if not. Past that gate, device values are mapped to event type
 * names, and values with no matching name are skipped. The gesture and rotation functions come in
 * two forms, one taking prepared names and one making them for a single call.
 */
#include "pages/shell/input_dispatch.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "blueprint_defined/bluedefined.h"
#include "blueprint_events/event_dispatcher.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/action_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/touch_info.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::pages::shell {
namespace {

namespace Event = blueprint_defined::Event;
using Sensors = tamrixcore::SensorsTrackingComponent;

value::Value Text(std::string_view text) {
  return value::Value(std::string(text));
}

blueprint_events::EventDispatcher& Bus(runtime::Runtime& runtime) {
  return runtime.Get<blueprint_events::EventDispatcher>();
}

value::Value SensorRecord(const tamrixcore::SensorData& data) {
  value::TablePtr record = value::Table::Make();
  record->rawset("value", value::Num(data.value));
  record->rawset("code", value::Num(data.code));
  record->rawset("z", value::Num(data.code));  // the gesture nodes' name for the angle or ratio
  record->rawset("x", value::Num(data.x));
  record->rawset("y", value::Num(data.y));
  return value::Value(record);
}

// The phase arrives as a plain number in the sensor record, so the constants are compared as
// doubles. Any other number yields no type, which makes the caller skip the record.
std::optional<std::string_view> GestureEventType(double phase) {
  if (phase == static_cast<double>(Sensors::VALUE_GESTURE_BEGIN))
    return Event::GestureGlobalEvent::GESTURE_BEGIN;
  if (phase == static_cast<double>(Sensors::VALUE_GESTURE_KEEP))
    return Event::GestureGlobalEvent::GESTURE_KEEP;
  if (phase == static_cast<double>(Sensors::VALUE_GESTURE_END)) return Event::GestureGlobalEvent::GESTURE_END;
  return std::nullopt;
}

// Shared by both gesture kinds: the source names the event's origin on the bus, and kind selects
// the sensor records to read. The two must belong together, since nothing here checks that they
// match.
void PushGesture(runtime::Runtime& runtime, const value::Value& source, int kind) {
  if (!Bus(runtime).HasCompListener(source)) return;
  const auto& sensors = runtime.Get<tamrixcore::Engine>().GetActionSystem();
  const std::int64_t count = sensors.GetSensorDataCount(kind);
  // Sensor indexes run from 1 to count inclusive. The count is read once, before any event goes
  // out, and an index that yields no record is passed over without ending the loop.
  for (std::int64_t i = 1; i <= count; ++i) {
    const std::optional<tamrixcore::SensorData> data = sensors.GetSensorDataByIndex(kind, i);
    const std::optional<std::string_view> type = data ? GestureEventType(data->value) : std::nullopt;
    if (type) Bus(runtime).PushEvent({source, Text(*type), SensorRecord(*data)});
  }
}

std::optional<std::string_view> TouchEventType(tamrixcore::TouchInfo::TouchType type) {
  switch (type) {
    case tamrixcore::TouchInfo::TT_PRESS:
      return Event::TouchGlobalEvent::TOUCH_PRESS;
    case tamrixcore::TouchInfo::TT_MOVE:
      return Event::TouchGlobalEvent::TOUCH_MOVE;
    case tamrixcore::TouchInfo::TT_RELEASE:
      return Event::TouchGlobalEvent::TOUCH_RELEASE;
  }
  // Reached only for a value outside the three named types; the switch has no default, so a
  // compiler can warn when a new type lacks a case.
  return std::nullopt;
}

}  // namespace

DispatchNames::DispatchNames()
    : rotationSource(Text(Event::ScreenRotationChangePath)),
      rotationChange(Text(Event::ScreenRotationEvent::SCREEN_ROTATION_CHANGE)),
      scaleSource(Text(Event::GestureScalePath)),
      rotateSource(Text(Event::GestureRotatePath)) {}

// Builds the four text values for this one call; a caller that runs every frame should hold a
// DispatchNames and use the other form.
void PushScreenRotation(runtime::Runtime& runtime) {
  PushScreenRotation(runtime, DispatchNames());
}

void PushScreenRotation(runtime::Runtime& runtime, const DispatchNames& names) {
  const value::Value& source = names.rotationSource;
  const value::Value& type = names.rotationChange;
  // Both questions are needed: the source may have listeners for other event types only, and then
  // the host must not be asked for its rotation.
  if (!Bus(runtime).HasCompListener(source) || !Bus(runtime).HasEventListener(source, type)) return;
  host::AI* ai = runtime.Get<host::BridgeModule>().RequireAI();
  if (!ai || !ai->Offers(host::AIOperation::GetScreenRotation)) return;
  Bus(runtime).PushEvent({source, type, value::Int(ai->GetScreenRotation())});
}

void PushGestures(runtime::Runtime& runtime) {
  PushGestures(runtime, DispatchNames());
}

void PushGestures(runtime::Runtime& runtime, const DispatchNames& names) {
  // Scale goes before rotate, so when both gestures are active in a frame, listeners get all scale
  // events first.
  PushGesture(runtime, names.scaleSource, Sensors::ORVEL_SENSOR_GESTURE_SCALE);
  PushGesture(runtime, names.rotateSource, Sensors::ORVEL_SENSOR_GESTURE_ROTATE);
}

void PushTouches(runtime::Runtime& runtime, const tamrixcore::TouchInfo& touch) {
  blueprint_events::EventDispatcher& bus = Bus(runtime);
  const value::Value source = Text(Event::TouchGlobalPath);
  if (!bus.HasCompListener(source)) return;
  // By TouchType: the event type and whether somebody listens for it, asked once.
  constexpr std::array kTypes{tamrixcore::TouchInfo::TT_PRESS, tamrixcore::TouchInfo::TT_MOVE,
                              tamrixcore::TouchInfo::TT_RELEASE};
  // Both arrays are filled by position in kTypes but read below by the numeric value of the
  // point's TouchType. The list must therefore hold the types in numeric order starting at 0; a
  // type added or reordered in the enum needs the same change here.
  std::array<value::Value, kTypes.size()> types;
  std::array<bool, kTypes.size()> listened{};
  for (std::size_t t = 0; t < kTypes.size(); ++t) {
    // The optional can be dereferenced unchecked because every entry of kTypes has its own case in
    // TouchEventType.
    types[t] = Text(*TouchEventType(kTypes[t]));
    // The answers hold for the whole call: a listener for a new type added while the points are
    // being pushed gets its first touches on a later call.
    listened[t] = bus.HasEventListener(source, types[t]);
  }
  for (std::int64_t i = 1; i <= touch.GetPointCount(); ++i) {
    const auto type = touch.GetTouchType(i);
    // A point without a type gets 3, one past the last slot, so the single bounds test below
    // rejects missing and out-of-range types before listened is indexed.
    const auto t = type ? static_cast<std::size_t>(*type) : kTypes.size();
    if (t >= kTypes.size() || !listened[t]) continue;
    value::TablePtr params = value::Table::Make();
    // A missing id becomes 0 and a missing position the zero vector, so listeners find both fields
    // in every record.
    params->rawset("index", value::Int(touch.GetTouchID(i).value_or(0)));
    params->rawset("point", value::Value(touch.GetTouchPoint(i).value_or(maths::vector2(0.0f))));
    bus.PushEvent({source, types[t], value::Value(params)});
  }
}

}  // namespace glimmora::pages::shell
