// The version-1 trigger tree (the runtime's resource, loaded by cutebehavior) ticked on elements
// with scripted action lists: what each tick shows, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "sticker/behavior/behdefined.h"
#include "sticker/behavior/cutebehavior.h"
#include "sticker/behavior/triggerfilter.h"
#include "sticker/support/trigger_element_double.h"
#include "value/table.h"

namespace glimmora::sticker {
namespace {

using testing::Actions;
using testing::SequenceElement;
using Frames = std::vector<int>;
namespace event = behdefined::eventType;
namespace state = behdefined::stateType;

constexpr std::int64_t kMouth = behdefined::triggerType::OpenMouth;
constexpr std::int64_t kBlink = behdefined::triggerType::Blink;
// Frames count from 0, so -1 cannot be mistaken for one.
constexpr int kHidden = -1;

// A run of `count` ticks that show nothing.
Frames Hidden(int count) {
  // Parentheses matter: braces would make a list of the two numbers.
  return Frames(count, kHidden);
}
Frames Concat(std::initializer_list<Frames> parts) {
  Frames all;
  for (const Frames& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The tests use the tree of the current runtime and keep their progress in the elements. SetUp
// asserts the load, because with an empty tree the expected hidden frames would prove nothing.
class TriggerTreeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Tree().Initialize()); }
  static cutebehavior& Tree() { return runtime::Current().Get<cutebehavior>(); }

  // One update of the element: its actions stored, its events emptied, the tree ticked. Answers the
  // frame shown, or -1 when the element is hidden or showed nothing.
  static int Tick(SequenceElement& element, const ActionList& actions) {
    element.timespan = 0.05;
    // Stored anew on every tick, since the filter cuts the list down to the actions that have just
    // appeared.
    element.action = actions;
    element.ResetEvent();
    // Cleared first, or a tick that shows nothing would return the previous tick's frame.
    element.played = kHidden;
    Tree().tick(element);
    return element.visible ? element.played : kHidden;
  }
  // Ticks `count` times with the same actions.
  static Frames Run(SequenceElement& element, const ActionList& actions, int count) {
    Frames frames;
    for (int i = 0; i < count; ++i) frames.push_back(Tick(element, actions));
    return frames;
  }
  static std::shared_ptr<SequenceElement> Element(int frames, std::optional<std::int64_t> code) {
    auto element = std::make_shared<SequenceElement>(frames);
    element->triggerType = code;
    return element;
  }

  const ActionList open = Actions({kMouth});
  const ActionList closed = Actions({});
};

TEST_F(TriggerTreeTest, TheTreeFileUsesTheEightNodesUnderOneRoot) {
  ASSERT_TRUE(Tree().isLoaded());
  std::vector<std::string> names;
  for (const auto& node : Tree().tree()->nodes()) names.push_back(node->name);
  for (const char* name :
       {"Trig", "Delay", "StartRender", "Render", "Loop", "Loopframe", "Pause", "Invisible"})
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
}

// Two loops of 3 frames fill six of the nine ticks. The mouth is still open in the last three, but
// only its appearing starts a playback, so it has to close before the next one.
TEST_F(TriggerTreeTest, AnOpenMouthPlaysTwoLoopsFromTheFirstFrameThenHidesUntilItOpensAgain) {
  auto element = Element(3, kMouth);
  element->triggerLoop = 2;
  EXPECT_EQ(Run(*element, closed, 2), Hidden(2));
  EXPECT_EQ(Run(*element, open, 9), Concat({{0, 1, 2, 0, 1, 2}, Hidden(3)}));
  EXPECT_EQ(element->stateType, state::NULL_STATE);
  EXPECT_EQ(Run(*element, closed, 2), Hidden(2));
  EXPECT_EQ(Run(*element, open, 4), (Frames{0, 1, 2, 0}));
  EXPECT_EQ(element->lastActionId, kMouth);
}

TEST_F(TriggerTreeTest, WithTriggerStopClosingTheMouthHidesAtOnceAndReopeningStartsOver) {
  auto element = Element(10, kMouth);
  element->triggerStop = true;
  EXPECT_EQ(Run(*element, open, 3), (Frames{0, 1, 2}));
  // The stop acts on the very tick the mouth is gone, so frame 3 is not shown.
  EXPECT_EQ(Tick(*element, closed), kHidden);
  EXPECT_EQ(element->stateType, state::NULL_STATE);
  EXPECT_EQ(element->reader.shown, 0);  // rewound
  EXPECT_EQ(Run(*element, open, 2), (Frames{0, 1}));
}

// A loop count of 0 plays without end. The mouth appears a second time after frame 2, and playback
// goes on with 3 instead of 0.
TEST_F(TriggerTreeTest, WithoutTriggerStopAStartWhileLoopingEndlesslyChangesNothing) {
  auto element = Element(10, kMouth);
  element->triggerStop = false;
  element->triggerLoop = 0;
  EXPECT_EQ(Run(*element, open, 2), (Frames{0, 1}));
  EXPECT_EQ(Tick(*element, closed), 2);  // plays on
  EXPECT_EQ(Run(*element, open, 2), (Frames{3, 4}));
}

// One loop of 4 frames, with the mouth closed at frame 2 and open again at 3. The reopening
// neither restarts the loop nor is remembered, so the element hides after frame 3 although the
// mouth is open.
TEST_F(TriggerTreeTest, WithoutTriggerStopAStartInsideTheLoopsDoesNotRestartThem) {
  auto element = Element(4, kMouth);
  element->triggerStop = false;
  element->triggerLoop = 1;
  EXPECT_EQ(Run(*element, open, 2), (Frames{0, 1}));
  EXPECT_EQ(Tick(*element, closed), 2);
  EXPECT_EQ(Run(*element, open, 3), (Frames{3, kHidden, kHidden}));
}

// The count must pass the delay, so ten ticks stay hidden and the eleventh plays. The mouth
// appears only on the first tick; after that the waiting goes on without a new action. Play is
// raised once although two frames are shown.
TEST_F(TriggerTreeTest, ADelayOfTenPlaysFirstOnTheEleventhTick) {
  auto element = Element(30, kMouth);
  element->triggerDelay = 10;
  const Frames frames = Run(*element, open, 12);
  EXPECT_EQ(frames, Concat({Hidden(10), {0, 1}}));
  EXPECT_EQ(element->allEvents.front(), event::Begin);
  EXPECT_EQ(std::count(element->allEvents.begin(), element->allEvents.end(), event::Play), 1);
}

TEST_F(TriggerTreeTest, AnElementWithoutCodePlaysAfterItsDelay) {
  // Without a code no action is needed to start, so the mouth stays closed throughout.
  auto element = Element(30, std::nullopt);
  element->triggerDelay = 2;
  EXPECT_EQ(Run(*element, closed, 4), (Frames{kHidden, kHidden, 0, 1}));
}

TEST_F(TriggerTreeTest, AnActionPresentOnTheFirstTickAfterARestartCountsAsAppeared) {
  auto element = Element(10, kMouth);
  element->triggerStop = true;
  EXPECT_EQ(Run(*element, open, 3), (Frames{0, 1, 2}));
  // Drops the filter's memory; if it were kept, the open mouth would not count as new and would
  // start nothing.
  element->Restart();  // the head was hidden while the mouth stayed open
  EXPECT_EQ(Run(*element, open, 2), (Frames{0, 1}));
}

// The mouth plays 0, 1, 2 and stops when only the blink is left; the blink starts a tick later and
// reaches 2 on that same tick. Progress kept in the shared nodes or board without telling elements
// apart would let one disturb the other.
TEST_F(TriggerTreeTest, TwoElementsKeepTheirOwnStatesUnderOneTreeAndBoard) {
  auto mouth = Element(10, kMouth);
  auto blink = Element(10, kBlink);
  mouth->triggerStop = blink->triggerStop = true;
  const ActionList both = Actions({kMouth, kBlink});
  const ActionList blinking = Actions({kBlink});
  Frames mouthFrames, blinkFrames;
  for (const ActionList* actions : {&open, &both, &both, &blinking, &closed, &open}) {
    mouthFrames.push_back(Tick(*mouth, *actions));
    blinkFrames.push_back(Tick(*blink, *actions));
  }
  EXPECT_EQ(mouthFrames, (Frames{0, 1, 2, kHidden, kHidden, 0}));
  EXPECT_EQ(blinkFrames, (Frames{kHidden, 0, 1, 2, kHidden, kHidden}));
}

struct PausedCase {
  int state;
  const char* call;
};

// With triggerLoopFrame at 2 the element is held for two ticks, each making the pause call again,
// and the third returns it to NULL_STATE and hides it. The Pause event is raised once, not per
// held tick.
TEST_F(TriggerTreeTest, PausedStatesHoldTheirFrameForTriggerLoopFrameFrames) {
  for (const PausedCase& c :
       {PausedCase{state::PausedInFirst, "PauseInFirstFrame"}, PausedCase{state::Paused, "Pause"},
        PausedCase{state::PausedInLast, "PauseInLastFrame"}}) {
    SCOPED_TRACE(c.call);
    // Nothing of version 1 enters the paused states: put the element there as a later kind would.
    auto paused = Element(10, kMouth);
    paused->stateType = c.state;
    paused->triggerLoopFrame = 2;
    // Empty, not absent: an absent list would make this a first tick after a restart.
    paused->lastAction = ActionList{};
    Tick(*paused, closed);
    Tick(*paused, closed);
    EXPECT_EQ(paused->calls, (std::vector<std::string>{c.call, c.call}));
    EXPECT_EQ(std::count(paused->allEvents.begin(), paused->allEvents.end(), event::Pause), 1);
    Tick(*paused, closed);
    EXPECT_EQ(paused->stateType, state::NULL_STATE);
    EXPECT_FALSE(paused->visible);
  }
}

// The state does not end by itself in these ticks, and unlike the Pause event, Hide is raised
// again on each of them.
TEST_F(TriggerTreeTest, TheInvisibleStateHidesTheElementEveryTick) {
  auto element = Element(10, kMouth);
  element->stateType = state::Invisible;
  element->lastAction = ActionList{};
  Tick(*element, closed);
  Tick(*element, closed);
  EXPECT_EQ(element->calls, (std::vector<std::string>{"Hide", "Hide"}));
  EXPECT_TRUE(element->InvisibleMark);
  EXPECT_EQ(std::count(element->allEvents.begin(), element->allEvents.end(), event::Hide), 2);
}

}  // namespace
}  // namespace glimmora::sticker
