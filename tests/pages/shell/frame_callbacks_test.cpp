// A page's list of framework callbacks: added for its agent in the list's order, and removed as a
// whole without touching what another agent took.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

#include "pages/shell/frame_callbacks.h"
#include "runtime/runtime.h"

namespace glimmora::pages::shell {
namespace {

using Kind = tamrixcore::Framework::CallbackKind;
// The order of this array is the order of every count vector below: SyncUpdate, Touch, Keyboard,
// AfterRender, AsynchronousUpdate. A kind put in the middle would shift the expected counts of
// each case and those of the other agent.
constexpr std::array kKinds{Kind::SyncUpdate, Kind::Touch, Kind::Keyboard, Kind::AfterRender,
                            Kind::AsynchronousUpdate};

// The count is by kind alone, so callbacks of different agents are summed. The test can still tell
// the agents apart because it knows what the other one took.
std::vector<std::size_t> Counts(const tamrixcore::Framework& framework) {
  std::vector<std::size_t> counts;
  for (Kind kind : kKinds) counts.push_back(framework.CallbackCount(kind));
  return counts;
}

TEST(FrameCallbacks, AListIsTakenOnceAndRemovedWholeLeavingOtherAgentsCallbacks) {
  const struct {
    const char* page;
    std::vector<FrameCallback> callbacks;
    std::vector<std::size_t> counts;  // by kind, in kKinds' order
  } cases[] = {
      {"update and touch", {{Kind::SyncUpdate, "SyncUpdate"}, {Kind::Touch, "OnTouch"}}, {1, 1, 0, 0, 0}},
      {"with keyboard and after render",
       {{Kind::SyncUpdate, "SyncUpdate"},
        {Kind::Keyboard, "OnKeyboard"},
        {Kind::Touch, "OnTouch"},
        {Kind::AfterRender, "AfterRender"}},
       {1, 1, 1, 1, 0}},
      {"two operations of one kind",
       {{Kind::SyncUpdate, "Update"}, {Kind::SyncUpdate, "Tick"}, {Kind::AsynchronousUpdate, "Update"}},
       {2, 0, 0, 0, 1}},
      {"none", {}, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // A framework of its own for each case lets the counts start from nothing.
    tamrixcore::Framework framework(runtime::Current());
    const value::Value page("the page's agent");
    const value::Value other("another agent");
    // The other agent takes two kinds under operation names the page's lists use as well. A
    // removal that matched by kind and name but not by agent would take these too, and the last
    // count would fall below `others`.
    framework.AddCallback(Kind::SyncUpdate, other, "SyncUpdate");
    framework.AddCallback(Kind::Touch, other, "OnTouch");
    const std::vector<std::size_t> others{1, 1, 0, 0, 0};

    AddFrameCallbacks(framework, page, c.callbacks);
    AddFrameCallbacks(framework, page, c.callbacks);  // a pair already taken stays one
    std::vector<std::size_t> expected = c.counts;
    // For the case with the keyboard, {1, 1, 1, 1, 0} plus the other agent's {1, 1, 0, 0, 0} makes
    // {2, 2, 1, 1, 0}.
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] += others[i];
    EXPECT_EQ(Counts(framework), expected) << c.page;

    RemoveFrameCallbacks(framework, page, c.callbacks);
    EXPECT_EQ(Counts(framework), others) << c.page;
  }
}

}  // namespace
}  // namespace glimmora::pages::shell
