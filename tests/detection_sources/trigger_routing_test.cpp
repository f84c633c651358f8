// Detection requests: launchDetectFlag splits the pending codes between the in-engine detectors and
// the host, with its logs; resetDetectFlag forgets them; hand gestures come from the classifier.
#include <gtest/gtest.h>

#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "source_fixture.h"

namespace glimmora::detection_sources {
namespace {

using namespace detection_defined;
using testing::FlagScope;

class TriggerRouting : public testing::SourceTest {
 protected:
  bool Marked(std::int64_t type) { return rt->Get<faceseg>().GetSegmentMark(type); }
  const std::vector<std::vector<std::int64_t>>& Host() const { return bridge->ai.activeActions; }
};

TEST_F(TriggerRouting, OnTheHostPathFaceCodesGoToTheHostAndHandCodesSwitchTheClassifierOn) {
  androidvideodetect& device = StartDevice();
  device.ActiveActions({triggerType::ThumbUp, triggerType::OpenMouth});
  device.launchDetectFlag();
  EXPECT_TRUE(logs.Contains("actions 2"));
  EXPECT_TRUE(logs.Contains("value = 2048, hand = 2048, face = 0"));
  EXPECT_TRUE(logs.Contains("value = 4, hand = 0, face = 4"));  // the host path shows the expression bits
  EXPECT_TRUE(logs.Contains("Hand Detect ON"));
  EXPECT_FALSE(logs.Contains("Face Detect ON"));
  EXPECT_TRUE(Marked(detectType::HandClassify));
  EXPECT_EQ(Host(), (std::vector<std::vector<std::int64_t>>{{triggerType::OpenMouth}}));
  EXPECT_EQ(device.GetTriggerFlags(), 2048);
}

TEST_F(TriggerRouting, TheCodeFaceGoesToTheHostOnTheHostPathAndSwitchesTheDetectorOnInEngine) {
  {
    androidvideodetect& device = StartDevice();
    device.ActiveActions({triggerType::Face});
    device.launchDetectFlag();
    EXPECT_EQ(Host(), (std::vector<std::vector<std::int64_t>>{{triggerType::Face}}));
    EXPECT_EQ(device.GetTriggerFlags(), 0);
  }
  bridge->ai.activeActions.clear();
  logs.Clear();
  androidvideodetect& device = StartDevice(/*inEngine=*/true);
  device.ActiveActions({triggerType::Face});
  device.launchDetectFlag();
  EXPECT_TRUE(logs.Contains("value = 1, hand = 0, face = 1"));
  EXPECT_TRUE(logs.Contains("Face Detect ON, Face Express:0"));
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Warning, "ActiveActions actions filter none callback"));
  EXPECT_TRUE(Marked(detectType::Face));
  EXPECT_TRUE(Host().empty());
  EXPECT_EQ(device.GetTriggerFlags(), 1);
}

TEST_F(TriggerRouting, ACodeWithHandAndFaceBitsIsAHandRequestOnly) {
  androidvideodetect& device = StartDevice(/*inEngine=*/true);
  device.ActiveActions({triggerType::Palm | triggerType::Blink, triggerType::Blink | triggerType::BrowJump});
  device.launchDetectFlag();
  EXPECT_TRUE(logs.Contains("Face Detect ON, Face Express:34"));
  EXPECT_EQ(device.GetTriggerFlags(), triggerType::Palm | triggerType::Blink | triggerType::BrowJump);
  EXPECT_TRUE(Marked(detectType::HandClassify));
  EXPECT_TRUE(Host().empty());
}

TEST_F(TriggerRouting, WithoutTheSplitEveryCodeGoesToTheHostUnchanged) {
  androidvideodetect& device = StartDevice();
  device.switchHandSignal(false);
  value::Value codes = value::Value(value::Table::Make());
  codes.asTable()->rawset("first", value::Int(triggerType::ThumbUp));
  codes.asTable()->rawset(value::Int(7), value::Int(triggerType::Blink));
  codes.asTable()->rawset("bad", value::Num(2.5));
  device.ActiveActionsFrom(codes);  // every value counts, whatever its key
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "2.5 is not a trigger code"));
  device.launchDetectFlag();
  EXPECT_EQ(Host(), (std::vector<std::vector<std::int64_t>>{{triggerType::ThumbUp, triggerType::Blink}}));
  EXPECT_FALSE(Marked(detectType::HandClassify));
  // The pending list stays: a second launch works from the whole list again.
  device.launchDetectFlag();
  EXPECT_EQ(Host().size(), 2u);
  EXPECT_EQ(Host()[1], Host()[0]);
}

TEST_F(TriggerRouting, ABridgeWithoutActiveActionsSwitchesNothingOn) {
  androidvideodetect& device = StartDevice();
  bridge->ai.Withdraw(host::AIOperation::ActiveActions);
  device.ActiveActions({triggerType::ThumbUp});
  device.launchDetectFlag();
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Warning, "function dovrapp.AI.ActiveActions not found"));
  EXPECT_FALSE(Marked(detectType::HandClassify));
  EXPECT_EQ(bridge->ai.Calls(host::AIOperation::ActiveActions), 0);
}

TEST_F(TriggerRouting, ResetForgetsTheRequestsAndSwitchesThePerEffectDetectorsOff) {
  androidvideodetect& device = StartDevice(/*inEngine=*/true);
  device.ActiveActions({triggerType::ThumbUp, triggerType::Face});
  device.launchDetectFlag();
  ASSERT_TRUE(Marked(detectType::Face));
  device.resetDetectFlag();
  EXPECT_TRUE(device.stickerActions.empty());
  EXPECT_EQ(device.GetTriggerFlags(), 0);
  EXPECT_FALSE(Marked(detectType::HandClassify));
  EXPECT_FALSE(Marked(detectType::Face));
  EXPECT_EQ(bridge->ai.Calls(host::AIOperation::ActiveActions), 0);
}

// The classifier's array: a header (hand count), then five elements per hand.
mlservice::Points Hands(float count, int hands) {
  mlservice::Points points{{count, 0}};
  for (int k = 0; k < hands; ++k) {
    const float code = k == 0 ? triggerType::ThumbUp : triggerType::Palm;
    points.insert(points.end(), {{float(k), code}, {100, 200}, {50, 60}, {125, 230}, {0, 1.0f + k}});
  }
  return points;
}

class HandGestures : public TriggerRouting {
 protected:
  void SetUp() override {
    androidvideodetect& device = StartDevice();
    device.ActiveActions({triggerType::ThumbUp});
    device.launchDetectFlag();
    GiveTexture();
  }
  const PersonActions& Frame(const mlservice::Points& hands) {
    feed.For(MLServiceType(detectType::HandClassify)).run.array = hands;
    logs.Clear();
    source->Update(0.03);
    return source->GetActions();
  }
};

TEST_F(HandGestures, TwoHandsGoToPersonsOneAndTwo) {
  mlservice::Points hands = Hands(2, 2);
  ASSERT_EQ(hands.size(), 11u);
  const PersonActions& persons = Frame(hands);
  ASSERT_EQ(persons.size(), 3u);
  ASSERT_EQ(persons[0].size(), 1u);
  ASSERT_EQ(persons[1].size(), 1u);
  EXPECT_EQ(persons[0][0]->GetActionID(), triggerType::ThumbUp);
  EXPECT_EQ(persons[1][0]->GetActionID(), triggerType::Palm);
  EXPECT_EQ(persons[1][0]->GetHandFingerUp().asNumber(), 2.0);
  // The rectangle is (x, y, x + width, y + height) in pixels.
  actioninfo expected(FrameSize(720, 1280));
  expected.PushRect(100, 200, 150, 260);
  expected.PushCenter(125, 230);
  EXPECT_EQ(persons[0][0]->GetRect(), expected.GetRect());
  EXPECT_EQ(persons[0][0]->GetCenter(), expected.GetCenter());
}

TEST_F(HandGestures, MismatchedOrRefusedCountsGiveNoGestures) {
  mlservice::Points ten = Hands(2, 2);
  ten.pop_back();
  EXPECT_EQ(Frame(ten), PersonActions(3));
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "Size Not Match handNums=2 handData=10"));
  for (float count : {std::nanf(""), -1.0f, 1.5f}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(Frame(Hands(count, 1)), PersonActions(3));
    EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "is refused; the frame has no gestures"));
  }
  EXPECT_EQ(Frame(Hands(0, 0)), PersonActions(3));  // the header alone: no hand
}

TEST_F(HandGestures, MalformedMotionCountsAreRefusedAndEarlierPersonsKept) {
  struct Case {
    const char* name;
    NumberList motion;
  };
  const Case cases[] = {{"NaN count", {1, 4, 0, 0, 0, 0, 0, 0, std::nan(""), 2}},
                        {"negative count", {1, 4, 0, 0, 0, 0, 0, 0, -3}},
                        {"too few groups", {1, 4, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0}},
                        {"infinite code", {1, 4, 0, 0, 0, 0, 0, 0, 1, INFINITY, 0, 0, 0, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bridge->ai.motionResult = c.motion;
    const PersonActions& persons = Frame(Hands(0, 0));
    ASSERT_GE(persons.size(), 1u);
    ASSERT_EQ(persons[0].size(), 1u);
    EXPECT_EQ(persons[0][0]->GetActionID(), triggerType::OpenMouth);
    if (persons.size() > 1) {
      EXPECT_TRUE(persons[1].empty());
    }
    EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "videodecet: "));
  }
}

}  // namespace
}  // namespace glimmora::detection_sources
