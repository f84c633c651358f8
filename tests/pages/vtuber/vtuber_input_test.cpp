// The avatar entry's input: the one-finger drag and the pinch reaching the view controller, the
// touch events on the bus, and the keys reaching every keyboard listener.
#include <gtest/gtest.h>

#include <cstdlib>

#include "blueprint_defined/bluedefined.h"
#include "blueprint_events/event_dispatcher.h"
#include "engine/input/keyboard_delegate.h"
#include "platform/tamrixcore/action_system.h"
#include "platform/tamrixcore/touch_info.h"
#include "value/function.h"
#include "vtuber_fixture.h"

namespace glimmora::pages::vtuber::testing {
namespace {

namespace Event = blueprint_defined::Event;
using Sensors = tamrixcore::SensorsTrackingComponent;
using tamrixcore::TouchInfo;
using value::Value;

struct Point {
  TouchInfo::TouchType type;
  float x, y;
};

// Ids count from 1 in list order, so the single point of one call has the same id as the single
// point of the next, as one finger would.
Value Touch(std::initializer_list<Point> points) {
  auto info = std::make_shared<TouchInfo>();
  std::int64_t id = 0;
  for (const Point& p : points) info->AddPoint(p.type, ++id, {p.x, p.y});
  return Value(std::static_pointer_cast<value::NativeObject>(info));
}

// The number a journal line ends with.
double Tail(const std::string& line) {
  // Takes what follows the last space: "MoveCamera 0.32" gives 0.32. Without a space rfind answers
  // npos, npos + 1 wraps to 0 and the whole line is parsed.
  return std::strtod(line.substr(line.rfind(' ') + 1).c_str(), nullptr);
}

class Input : public VtuberTest {
 protected:
  // The tests that need a manager start here. The switch itself journals "SwitchViewConfig Prepare
  // 0", so the journal is emptied last and then holds only what the input causes.
  main_vtuber& Loaded() {
    const std::string folder = WriteScene("avatar");
    main_vtuber& vtuber = Entry();
    EXPECT_TRUE(vtuber.SwitchScene(std::nullopt, folder));
    Journal().clear();
    return vtuber;
  }
  // One frame whose action system reports these scale factors.
  void PinchFrame(main_vtuber& vtuber, std::initializer_list<double> factors) {
    // Records are cleared before the frame so that it sees exactly these factors, and after it so
    // that none reach a later Update. An empty list makes a frame without a pinch.
    tamrixcore::IActionSystem& actions = engine.GetActionSystem();
    actions.Clear();
    for (double factor : factors)
      actions.PushSensorData(Sensors::ORVEL_SENSOR_GESTURE_SCALE,
                             {Sensors::VALUE_GESTURE_KEEP, factor, 0, 0});
    vtuber.Update();
    actions.Clear();
  }
  std::vector<double> CameraMoves() {
    std::vector<double> moves;
    for (const std::string& line : JournalOf("MoveCamera")) moves.push_back(Tail(line));
    return moves;
  }
};

TEST_F(Input, AOneFingerDragTurnsThenRaisesTheAvatarByEachStep) {
  main_vtuber& vtuber = Loaded();
  vtuber.OnTouch(Touch({{TouchInfo::TT_PRESS, 0, 0}}));
  EXPECT_TRUE(Journal().empty()) << "the first callback of a drag moves nothing";
  vtuber.OnTouch(Touch({{TouchInfo::TT_MOVE, 3, -2}}));
  // The step from (0, 0) to (3, -2): x turns the avatar by 3, then y moves it by -2, in this
  // order.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"RotateAvatar 3", "MoveAvatar -2"}));
  EXPECT_EQ(vtuber.CurCtrlState, 1);
  EXPECT_EQ(vtuber.LastCtrlState, 1);
  vtuber.OnTouch(Touch({{TouchInfo::TT_RELEASE, 4, -2}}));
  EXPECT_FALSE(vtuber.lastpos);
  EXPECT_FALSE(vtuber.currentpos);
  // Whatever the release itself journalled is dropped here, so the next check sees the new press
  // alone.
  Journal().clear();
  // Had the release kept its position (4, -2), this press would turn by 6 and move by 12.
  vtuber.OnTouch(Touch({{TouchInfo::TT_PRESS, 10, 10}}));
  EXPECT_TRUE(Journal().empty()) << "a callback after a release starts a new drag";
}

TEST_F(Input, TwoPointsSuspendTheDragWithoutForgettingItsLastPosition) {
  main_vtuber& vtuber = Loaded();
  std::vector<Value> heard;
  auto listener = value::MakeFunction("listener", [&heard](const value::Values& args) {
    // On the bus the event's payload is the second argument. A call without one still adds an
    // entry, so the size counts calls.
    heard.push_back(args.size() > 1 ? args[1] : Value());
    return value::Values{};
  });
  value::TablePtr owner = value::Table::Make();
  auto& bus = rt.Get<blueprint_events::EventDispatcher>();
  bus.RegisterCallback(Value(std::string(Event::TouchGlobalPath)),
                       Value(std::string(Event::TouchGlobalEvent::TOUCH_MOVE)), listener, Value(owner));
  vtuber.OnTouch(Touch({{TouchInfo::TT_PRESS, 1, 1}}));
  vtuber.OnTouch(Touch({{TouchInfo::TT_MOVE, 5, 5}, {TouchInfo::TT_MOVE, 9, 9}}));
  EXPECT_EQ(vtuber.CurCtrlState, 2);
  EXPECT_TRUE(JournalOf("RotateAvatar").empty());
  EXPECT_EQ(heard.size(), 2u) << "both points pushed";
  vtuber.OnTouch(Touch({{TouchInfo::TT_MOVE, 2, 3}}));
  // The steps 1 and 2 lead from (1, 1) to (2, 3). Measured from the two-finger point (5, 5) they
  // would be -3 and -2.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"RotateAvatar 1", "MoveAvatar 2"}))
      << "measured from the last one-finger position";
  vtuber.OnTouch(Touch({{TouchInfo::TT_MOVE, 0, 0}, {TouchInfo::TT_MOVE, 0, 0}, {TouchInfo::TT_MOVE, 0, 0}}));
  EXPECT_FALSE(vtuber.CurCtrlState) << "three points: no control state";
  // The three-point touch empties the current state but leaves the last one at the single finger's
  // 1.
  EXPECT_EQ(vtuber.LastCtrlState, 1);
}

TEST_F(Input, AListenerForPressesAloneHearsPressesOnly) {
  main_vtuber& vtuber = Entry();
  std::vector<std::string> heard;
  auto listener = value::MakeFunction("listener", [&heard](const value::Values&) {
    heard.push_back("press");
    return value::Values{};
  });
  value::TablePtr owner = value::Table::Make();
  rt.Get<blueprint_events::EventDispatcher>().RegisterCallback(
      Value(std::string(Event::TouchGlobalPath)), Value(std::string(Event::TouchGlobalEvent::TOUCH_PRESS)),
      listener, Value(owner));
  // No scene has been switched to, so there is no manager. One touch carries three kinds of point,
  // and only the press may reach the listener.
  vtuber.OnTouch(
      Touch({{TouchInfo::TT_PRESS, 0, 0}, {TouchInfo::TT_MOVE, 1, 1}, {TouchInfo::TT_RELEASE, 1, 1}}));
  EXPECT_EQ(heard.size(), 1u) << "events are pushed without a manager too";
}

TEST_F(Input, WithoutViewControllerTheDragSaysSoAndNothingMoves) {
  main_vtuber& vtuber = Loaded();
  Manager()->withController = false;
  vtuber.OnTouch(Touch({{TouchInfo::TT_PRESS, 0, 0}}));
  vtuber.OnTouch(Touch({{TouchInfo::TT_MOVE, 3, 3}}));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "view controll is nil, controll nothing!!!"));
  EXPECT_TRUE(Journal().empty());
  // With a controller this factor would move the camera by 1.5 - 1 = 0.5.
  PinchFrame(vtuber, {1.5});
  EXPECT_TRUE(Journal().empty());
}

TEST_F(Input, APinchMovesTheCameraByTheProductOfItsFactorsMinusOne) {
  main_vtuber& vtuber = Loaded();
  PinchFrame(vtuber, {1.1});
  PinchFrame(vtuber, {1.2});
  ASSERT_EQ(CameraMoves().size(), 2u);
  // The product starts at 1 and runs on over frames: 1.1 - 1 = 0.1, then 1.1 * 1.2 - 1 = 0.32.
  EXPECT_NEAR(CameraMoves()[0], 0.1, 1e-9);
  EXPECT_NEAR(CameraMoves()[1], 0.32, 1e-9);
  // Two records in one frame are not multiplied in; they drop the current move and set the product
  // back to 1.
  PinchFrame(vtuber, {1.1, 1.3});
  EXPECT_EQ(CameraMoves().size(), 2u) << "two records end the pinch";
  EXPECT_FALSE(vtuber.currentmove);
  EXPECT_EQ(vtuber.startmove, 1.0);
  PinchFrame(vtuber, {0.5});
  ASSERT_EQ(CameraMoves().size(), 3u);
  // 1 * 0.5 - 1 = -0.5. Carried on from the earlier product 1.32 it would be -0.34.
  EXPECT_NEAR(CameraMoves()[2], -0.5, 1e-9) << "a new product from 1";
  PinchFrame(vtuber, {});
  EXPECT_FALSE(vtuber.currentmove);
}

TEST_F(Input, KeysReachEveryListenerInOrderAndAnswerTrue) {
  // The entry is enough here: keys go to the keyboard delegate's listeners and need no scene or
  // manager.
  Entry();
  std::vector<std::string> heard;
  auto first = value::MakeFunction("first", [&heard](const value::Values& args) {
    // Key listeners get no receiver, so the two numbers are arguments 0 and 1, unlike on the touch
    // bus.
    heard.push_back("first " + value::ToText(value::Arg(args, 0)) + " " + value::ToText(value::Arg(args, 1)));
    return value::Values{};
  });
  auto second = value::MakeFunction("second", [&heard](const value::Values&) {
    heard.push_back("second");
    return value::Values{};
  });
  auto& keys = rt.Get<engine::KeyboardDelegate>();
  keys.AddCallback(first);
  keys.AddCallback(second);
  EXPECT_EQ(Call("OnKeyboard", {Value::integer(65), Value::integer(1)}), value::Values{Value::boolean(true)});
  EXPECT_EQ(heard, (std::vector<std::string>{"first 65 1", "second"}));
}

}  // namespace
}  // namespace glimmora::pages::vtuber::testing
