/*
 * Checks the blueprint constants in two ways: a few by exact value, so that a changed digit or a
 * lost space fails, and the rest by group, where it is enough that no two members are equal. The
 * group checks go through one helper, which compares the size of a set with that of the list it
 * was built from. The last two tests cover names that events are matched by: a frame trigger is a
 * prefix plus a number, and a fixed source id must not look like a generated static id. The tests
 * share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "blueprint_defined/bluedefined.h"
#include "core/script_paths.h"
#include "platform/corelib/static_id.h"

namespace glimmora::blueprint_defined {
namespace {

// Equal values collapse in the set, so {1, 2, 2} gives a set of 2 against a list of 3 and fails.
// An empty list passes. Callers with a braced list must name T, because it cannot be deduced from
// braces.
template <class T>
bool AllDistinct(const std::vector<T>& values) {
  return std::set<T>(values.begin(), values.end()).size() == values.size();
}

TEST(BlueDefined, FixedTextsKeepTheirExactForm) {
  // The trailing space is part of the value; code that joins or compares this text depends on it.
  EXPECT_EQ(THIS, "SelfObj ");
  EXPECT_NE(THIS, "SelfObj");
  EXPECT_EQ(EMPTY_STRING, " ");
  EXPECT_EQ(SIGNATURE, "Blue_");
  EXPECT_FALSE(LEAK_DEBUG);
  EXPECT_FALSE(STRICT_MODE);
  EXPECT_EQ(VERSION, 1);
  EXPECT_EQ(PIN_DATA_INPUT, 1);
  // The two variable prefixes are pinned by length alone; their characters may change as long as
  // there are two.
  EXPECT_EQ(BPCLASSVAR_PREFIX.size(), 2u);
  EXPECT_EQ(BPFUNCVAR_PREFIX.size(), 2u);
  EXPECT_EQ(FUNC_PREFIX.find('%'), std::string_view::npos);
}

TEST(BlueDefined, InstanceKeysAreTheScriptPathsWithTheScriptExtension) {
  EXPECT_EQ(SCRIPT_EXTENSION, core::kScriptExtension);
  // Each key is compared with the path rule of core and then with literal text, so a change of the
  // rule itself shows up as well.
  EXPECT_EQ(BlueprintInstanceKey, core::ScriptPath(BlueprintScriptPath));
  EXPECT_EQ(SceneInstanceKey, core::ScriptPath(ScenePath));
  EXPECT_EQ(BlueprintInstanceKey, "comm:script/bluecore/blueprint.lua");
  EXPECT_EQ(SceneInstanceKey, "comm:script/bluecore/core/blue_scene.lua");
}

TEST(BlueDefined, ClassIdPatternFindsTheSignatureAnywhere) {
  // The braces matter: with round brackets this line would declare a function with a parameter
  // called REGULAR. The searches below accept a match at any position, which is why a leading "x"
  // does no harm.
  const std::regex pattern{std::string(REGULAR)};
  EXPECT_TRUE(std::regex_search(std::string(SIGNATURE) + "0", pattern));
  EXPECT_TRUE(std::regex_search("x" + std::string(SIGNATURE) + "1f", pattern));
  EXPECT_FALSE(std::regex_search(std::string("0123abcd"), pattern));
}

TEST(BlueDefined, MembersOfEachGroupDiffer) {
  using std::string_view;
  EXPECT_TRUE(AllDistinct<std::int64_t>({PIN_DATA_INPUT, PIN_DATA_OUTPUT, PIN_EXEC_INPUT, PIN_EXEC_OUTPUT}));
  // The three plain literals join the constants, so a LINK value may not equal one of them either.
  EXPECT_TRUE(AllDistinct<string_view>({LINK_UID, LINK_START, LINK_END, "uid", "startPinUid", "endPinUid"}));
  EXPECT_TRUE(AllDistinct<string_view>({INPUTS_INFO, OUTPUTS_INFO, EXEC_INPUTS_INFO, EXEC_OUTPUTS_INFO}));
  EXPECT_TRUE(AllDistinct<string_view>({MORE_INPUT, MORE_OUTPUT, MORE_EXEC_INPUT, MORE_EXEC_OUTPUT}));
  EXPECT_TRUE(AllDistinct<string_view>({BLUE_MGR_INPUT, BLUE_MGR_OUTPUT, BLUE_MGR_DIR}));
  EXPECT_TRUE(
      AllDistinct<std::int64_t>({FuncType::LOCAL, FuncType::GLOBAL, FuncType::EVENT, FuncType::DISPATCHER}));
  EXPECT_TRUE(
      AllDistinct<std::int64_t>({RequestType::VIBRATE, RequestType::PHOTO, RequestType::VIDEO,
                                 RequestType::PHOTO_VIDEO, RequestType::UN_LOAD, RequestType::REFRESH_FRAME,
                                 RequestType::NICK_NAME, RequestType::EMOJI, RequestType::BIRTH_DAY}));
  namespace E = Event;
  // Event groups are checked one by one, so two groups may share a text, for example for Stop.
  EXPECT_TRUE(AllDistinct<string_view>({E::AnimationEvent::Play, E::AnimationEvent::Stop,
                                        E::AnimationEvent::End, E::AnimationEvent::Trigger}));
  EXPECT_TRUE(AllDistinct<string_view>(
      {E::FrameAnimationEvent::Play, E::FrameAnimationEvent::Stop, E::FrameAnimationEvent::End}));
  EXPECT_TRUE(AllDistinct<string_view>({E::CollisionEvent::Enter, E::CollisionEvent::BeginOverlay,
                                        E::CollisionEvent::KeepOverlay, E::CollisionEvent::EndOverlay}));
  EXPECT_TRUE(AllDistinct<string_view>(
      {E::VirtualEvent::HasFace, E::VirtualEvent::HasCat, E::VirtualEvent::HasPlane}));
  EXPECT_TRUE(AllDistinct<string_view>({E::TouchGlobalEvent::TOUCH_PRESS, E::TouchGlobalEvent::TOUCH_MOVE,
                                        E::TouchGlobalEvent::TOUCH_RELEASE}));
  EXPECT_TRUE(
      AllDistinct<string_view>({E::GestureGlobalEvent::GESTURE_BEGIN, E::GestureGlobalEvent::GESTURE_KEEP,
                                E::GestureGlobalEvent::GESTURE_END}));
  EXPECT_TRUE(AllDistinct<string_view>({E::RecordEvent::Start, E::RecordEvent::Stop}));
}

TEST(BlueDefined, FrameTriggersArePrefixedAndNeverClashWithTheOtherAnimationTypes) {
  const std::string trigger = Event::FrameTrigger(12);
  EXPECT_EQ(trigger, std::string(Event::AnimationEvent::Trigger) + "12");
  // A name that began with the trigger prefix could be mistaken for a frame trigger. For a name
  // shorter than the prefix, substr returns the whole name, which then differs by length.
  for (std::string_view other :
       {Event::AnimationEvent::Play, Event::AnimationEvent::Stop, Event::AnimationEvent::End})
    EXPECT_NE(other.substr(0, Event::AnimationEvent::Trigger.size()), Event::AnimationEvent::Trigger)
        << other;
}

TEST(BlueDefined, FixedSourceIdsDifferFromEachOtherAndFromEveryContentPath) {
  namespace E = Event;
  const std::vector<std::string_view> sources = {E::TouchGlobalPath,   E::GestureScalePath,
                                                 E::GestureRotatePath, E::ScreenRotationChangePath,
                                                 E::RecordComponent,   E::UserEventComponent};
  EXPECT_TRUE(AllDistinct(sources));
  // Content paths and host ids are static ids: hex digits (stored ones may carry dashes), never a dot.
  const std::regex staticIdForm{"^[0-9A-Fa-f-]+$"};
  // Proves the pattern on a real generated id first; a pattern that matched nothing would let the
  // negative checks below pass without meaning.
  EXPECT_TRUE(std::regex_match(corelib::GenerateStaticID(), staticIdForm));
  for (std::string_view source : sources) {
    EXPECT_TRUE(source.starts_with("Event.")) << source;
    EXPECT_FALSE(std::regex_match(std::string(source), staticIdForm)) << source;
  }
}

}  // namespace
}  // namespace glimmora::blueprint_defined
