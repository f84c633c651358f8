// The input dispatch onto the event bus: which records a frame's touches, gestures and screen
// rotation push, to whom, and what is never asked without a listener.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blueprint_defined/bluedefined.h"
#include "blueprint_events/event_dispatcher.h"
#include "pages/shell/input_dispatch.h"
#include "platform/host/dovrapp.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/action_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/touch_info.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::pages::shell {
namespace {

namespace Event = blueprint_defined::Event;
using Sensors = tamrixcore::SensorsTrackingComponent;
using tamrixcore::TouchInfo;

// Feeds touches, gesture records and a screen rotation into the runtime, calls the matching push
// function and compares what listeners on the event bus heard. A listener is registered for a pair
// of source and type, and notes each event with the type it was registered for. Listeners come
// before the push, because an event without one is not pushed at all. The rotation test also
// counts how often the bridge was asked.
value::Value Text(std::string_view text) {
  return value::Value(std::string(text));
}

// The type comes from the listener's own capture, since its arguments are only the owner and the
// params.
struct Heard {
  std::string type;
  value::Value params;
};

class InputDispatch : public ::testing::Test {
 protected:
  // A listener for (source, type) that notes what it hears.
  void Listen(std::string_view source, std::string_view type) {
    auto listener =
        value::MakeFunction("listener", [this, type = std::string(type)](const value::Values& args) {
          // A call with fewer than two arguments is noted with nil params, so it still counts as
          // heard and cannot read past the end.
          heard.push_back({type, args.size() < 2 ? value::Value() : args[1]});  // (owner, params)
          return value::Values{};
        });
    // The fixture holds the function as well, so that it lives as long as the test whatever the
    // bus keeps of it.
    listeners.push_back(listener);
    bus().RegisterCallback(Text(source), Text(type), listener, value::Value(owner));
  }
  blueprint_events::EventDispatcher& bus() { return runtime.Get<blueprint_events::EventDispatcher>(); }
  tamrixcore::IActionSystem& sensors() { return runtime.Get<tamrixcore::Engine>().GetActionSystem(); }

  runtime::Runtime& runtime = runtime::Current();
  value::TablePtr owner = value::Table::Make();
  std::vector<value::FunctionPtr> listeners;
  std::vector<Heard> heard;
};

// Answers -1 for a record that is no table or a field that is no number. The expected values are
// all positive, so a missing field cannot pass for a right one.
double Field(const value::Value& record, const char* name) {
  const value::TablePtr table = record.asTable();
  return table ? table->rawget(name).asNumber().value_or(-1) : -1;
}

TEST_F(InputDispatch, ATouchPushesOnlyTheTypesSomebodyListensFor) {
  Listen(Event::TouchGlobalPath, Event::TouchGlobalEvent::TOUCH_PRESS);
  TouchInfo touch;
  touch.AddPoint(TouchInfo::TT_PRESS, 7, {0.25f, 0.75f});
  // The same touch carries a move, for which nobody listens. Only the press may arrive, so one
  // record is expected from two points.
  touch.AddPoint(TouchInfo::TT_MOVE, 8, {0.5f, 0.5f});
  PushTouches(runtime, touch);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].type, Event::TouchGlobalEvent::TOUCH_PRESS);
  const value::TablePtr params = heard[0].params.asTable();
  ASSERT_TRUE(params);
  EXPECT_EQ(params->rawget("index").asInteger(), std::optional<std::int64_t>(7));
  // The value gets a name because `as` answers a pointer, and a temporary would be gone before the
  // pointer is read.
  const value::Value pointValue = params->rawget("point");
  const maths::vector2* point = pointValue.as<maths::vector2>();
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(*point, maths::vector2(0.25f, 0.75f));
}

TEST_F(InputDispatch, WithoutAListenerOnTheSourceNothingIsPushed) {
  // The listener's type is the very one the rotate record below would push, GESTURE_BEGIN, but its
  // source is the scale gesture. The type alone must not be enough to reach it.
  Listen(Event::GestureScalePath, Event::GestureGlobalEvent::GESTURE_BEGIN);  // another source
  TouchInfo touch;
  touch.AddPoint(TouchInfo::TT_PRESS, 1, {0, 0});
  PushTouches(runtime, touch);
  sensors().PushSensorData(Sensors::ORVEL_SENSOR_GESTURE_ROTATE, {Sensors::VALUE_GESTURE_BEGIN, 1, 0, 0});
  PushGestures(runtime);
  EXPECT_TRUE(heard.empty());
}

TEST_F(InputDispatch, GestureRecordsPushInIndexOrderWithTheRecordAsParams) {
  for (const std::string_view type :
       {Event::GestureGlobalEvent::GESTURE_BEGIN, Event::GestureGlobalEvent::GESTURE_KEEP,
        Event::GestureGlobalEvent::GESTURE_END})
    Listen(Event::GestureScalePath, type);
  const int scale = Sensors::ORVEL_SENSOR_GESTURE_SCALE;
  sensors().PushSensorData(scale, {Sensors::VALUE_GESTURE_BEGIN, 1.5, 10, 20});
  // It stands between two good records to show that an unknown phase is skipped and does not end
  // the run.
  sensors().PushSensorData(scale, {12345, 9, 0, 0});  // no phase: pushes nothing
  sensors().PushSensorData(scale, {Sensors::VALUE_GESTURE_END, 2.5, 30, 40});
  PushGestures(runtime);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].type, Event::GestureGlobalEvent::GESTURE_BEGIN);
  EXPECT_EQ(heard[1].type, Event::GestureGlobalEvent::GESTURE_END);
  struct Expected {
    double code, x, y;
  };
  // A record holds phase, code, x and y in that order: {VALUE_GESTURE_END, 2.5, 30, 40} arrives as
  // GESTURE_END with code and z 2.5, x 30 and y 40.
  const Expected expected[] = {{1.5, 10, 20}, {2.5, 30, 40}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Field(heard[i].params, "code"), expected[i].code);
    EXPECT_EQ(Field(heard[i].params, "z"), expected[i].code) << "z is the same number as code";
    EXPECT_EQ(Field(heard[i].params, "x"), expected[i].x);
    EXPECT_EQ(Field(heard[i].params, "y"), expected[i].y);
  }
}

TEST_F(InputDispatch, TheScreenRotationIsAskedOnlyWhileSomebodyListens) {
  auto bridge = std::make_shared<host::RecordingDovrapp>();
  bridge->ai.screenRotation = 270;
  runtime.Get<host::BridgeModule>().Register(bridge);
  PushScreenRotation(runtime);
  EXPECT_EQ(bridge->ai.Calls(host::AIOperation::GetScreenRotation), 0)
      << "no listener: the bridge is not asked";
  Listen(Event::ScreenRotationChangePath, Event::ScreenRotationEvent::SCREEN_ROTATION_CHANGE);
  // The angle is 270 both times and still both pushes are heard, so an unchanged rotation is not
  // held back.
  PushScreenRotation(runtime);
  PushScreenRotation(runtime);
  EXPECT_EQ(bridge->ai.Calls(host::AIOperation::GetScreenRotation), 2) << "every frame while it listens";
  ASSERT_EQ(heard.size(), 2u);
  // The params are the bare number here, not a table as with touches and gestures.
  EXPECT_EQ(heard[0].params.asInteger(), std::optional<std::int64_t>(270));
}

}  // namespace
}  // namespace glimmora::pages::shell
