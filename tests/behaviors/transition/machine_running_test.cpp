// A started sticker state machine, frame by frame over a switchboard behaviour: what each frame's
// tracker update writes into the board (the requests of the frame before), for the rules of
// processing, triggers, actions and mutex groups.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "behaviors/support/machines.h"
#include "behaviors/support/switchboard.h"
#include "core/helpers/shared_random.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"

namespace glimmora::behaviors::testing {
namespace {

// The writes of each frame's tracker update, "A=on B=off" in write order ("-" for none).
std::vector<std::string> RunFrames(
    const std::function<void(StickerBehaviorDesc&, const value::Value& board)>& build, int frames,
    bool start = true, const std::function<void(Switchboard&)>& fill = {}) {
  // Each run gets its own board and machine, so no handle, counter or property value carries over
  // from one case to the next.
  auto board = Switchboard::Make();
  for (const char* name : {"A", "B", "C"}) board->Set(name, value::Bool(false));
  // Runs after the three properties were set to off, so it can override them, and before the first
  // frame, so the machine meets the changed values from the start.
  if (fill) fill(*board);
  auto machine = StickerBehaviorDesc::Make(glimmora::testing::Classes());
  build(*machine, board->AsValue());
  // Started once the transitions are in place, so the first frame counted already processes all of
  // them.
  if (start) machine->SetState(value::Value("started"));
  std::vector<std::string> seen;
  for (int i = 0; i < frames; ++i) {
    // Cleared before each frame, so a line holds the writes of that frame alone and the values set
    // up above do not appear in the first one.
    board->writes.clear();
    Frame({machine.get()});
    std::string line;
    for (const auto& [name, v] : board->writes)
      line += (line.empty() ? "" : " ") + name + (v == value::Bool(true) ? "=on" : "=off");
    seen.push_back(line.empty() ? "-" : line);
  }
  return seen;
}

using Strings = std::vector<std::string>;

// One entry of written belongs to each frame, so its size has to equal frames. The first entry is
// "-" throughout, because a request made in frame 1 reaches the board in frame 2.
struct RunCase {
  const char* name;
  std::function<void(StickerBehaviorDesc&, const value::Value&)> build;
  int frames;
  Strings written;
  bool start = true;
  bool startWithAOn = false;  // the board's A on before the first frame
};

// The transition's action switching one property of the board.
void Switch(StickerTransitionDesc& t, const value::Value& board, const char* property, bool on) {
  // Just the action is filled. The trigger stays as created, "all" over an empty list, which holds
  // in every frame unless the case changes it.
  Leaf(*t.action(), board, property, on);
}

TEST(StickerMachineRunning, FrameByFrame) {
  const RunCase cases[] = {
      {"a stopped machine tests and requests nothing",
       [](StickerBehaviorDesc& m, const value::Value& b) { Switch(*m.AddTransition(), b, "A", true); },
       3,
       {"-", "-", "-"},
       false},
      {"a new transition fires every frame",
       [](StickerBehaviorDesc& m, const value::Value& b) { Switch(*m.AddTransition(), b, "A", true); },
       3,
       {"-", "A=on", "A=on"}},
      {"a new action does nothing",
       [](StickerBehaviorDesc& m, const value::Value&) { m.AddTransition(); },
       2,
       {"-", "-"}},
      {"any over an empty list never fires",
       [](StickerBehaviorDesc& m, const value::Value& b) {
         auto t = m.AddTransition();
         // With nothing in the list no sub-trigger can hold, so "any" fails where the default
         // "all" succeeds.
         t->trigger()->rawset("category", value::Value("any"));
         Switch(*t, b, "A", true);
       },
       3,
       {"-", "-", "-"}},
      {"off on a property the provider lacks fires every frame",
       [](StickerBehaviorDesc& m, const value::Value& b) {
         auto t = m.AddTransition();
         // A missing property counts as not on, so "off" holds in each frame. The next case is the
         // counterpart, where "on" fails for the same reason.
         Leaf(*t->trigger(), b, "Missing", "off");
         Switch(*t, b, "A", true);
       },
       3,
       {"-", "A=on", "A=on"}},
      {"on on a property the provider lacks never fires",
       [](StickerBehaviorDesc& m, const value::Value& b) {
         auto t = m.AddTransition();
         Leaf(*t->trigger(), b, "Missing", "on");
         Switch(*t, b, "A", true);
       },
       3,
       {"-", "-", "-"}},
      {"a leaf without a condition never fires",
       [](StickerBehaviorDesc& m, const value::Value& b) {
         auto t = m.AddTransition();
         // The leaf is made complete first and would fire, since A is off. Taking the condition
         // away is then the one thing that stops it.
         Leaf(*t->trigger(), b, "A", "off");
         t->trigger()->rawset("condition", value::Value());
         Switch(*t, b, "B", true);
       },
       2,
       {"-", "-"}},
      {"sequential over three takes the first, second, third, first",
       [](StickerBehaviorDesc& m, const value::Value& b) {
         auto a = m.AddTransition()->action();
         a->rawset("category", value::Value("sequential"));
         // The counter goes 1, 2, 3 and back to 1. Frame 1 takes A, which is written in frame 2,
         // and frame 4 takes A again, which is written in frame 5.
         for (const char* p : {"A", "B", "C"}) AddLeaf(*a, b, p, true);
       },
       5,
       {"-", "A=on", "B=on", "C=on", "A=on"}},
      {"all takes every sub-action in order",
       [](StickerBehaviorDesc& m, const value::Value& b) {
         auto a = m.AddTransition()->action();
         // C is added before A, yet A is written first: the order of the writes is not the order
         // of the requests. The line shows that both were taken in one frame.
         AddLeaf(*a, b, "C", true);
         AddLeaf(*a, b, "A", true);
       },
       2,
       {"-", "A=on C=on"}},
      {"random over one always takes it",
       [](StickerBehaviorDesc& m, const value::Value& b) {
         auto a = m.AddTransition()->action();
         a->rawset("category", value::Value("random"));
         // With a single sub-action the draw has one possible result, so this case needs no seed.
         AddLeaf(*a, b, "B", true);
       },
       4,
       {"-", "B=on", "B=on", "B=on"}},
      {"a leaf without a value or a property requests nothing",
       [](StickerBehaviorDesc& m, const value::Value& b) {
         auto t = m.AddTransition();
         // Both leaves start complete and then lose one part each, the first its value and the
         // second its property. Either would have written to the board otherwise.
         Switch(*t, b, "A", true);
         t->action()->rawset("value", value::Value());
         auto u = m.AddTransition();
         Switch(*u, b, "B", true);
         u->action()->rawset("property", value::Value());
       },
       2,
       {"-", "-"}},
      {"on then off for one property in one frame: off at the next",
       [](StickerBehaviorDesc& m, const value::Value& b) {
         // Two requests for one property end in a single write, and the later one wins.
         Switch(*m.AddTransition(), b, "A", true);
         Switch(*m.AddTransition(), b, "A", false);
       },
       2,
       {"-", "A=off"}},
      {"a group of A, B, C with A and C requested on: A on, B and C off",
       [](StickerBehaviorDesc& m, const value::Value& b) {
         // A stands first in the group and was requested on, so it wins. C was requested on too
         // but is turned back off, and B gets a write although it was already off.
         Switch(*m.AddTransition(), b, "A", true);
         Switch(*m.AddTransition(), b, "C", true);
         AddGroup(m, {{b, "A"}, {b, "B"}, {b, "C"}});
       },
       2,
       {"-", "A=on B=off C=off"}},
      {"a group whose items were all requested off requests nothing more",
       [](StickerBehaviorDesc& m, const value::Value& b) {
         // No item was requested on, so there is no winner and C, which nobody asked for, is left
         // alone.
         for (const char* p : {"A", "B"}) Switch(*m.AddTransition(), b, p, false);
         AddGroup(m, {{b, "A"}, {b, "B"}, {b, "C"}});
       },
       2,
       {"-", "A=off B=off"}},
      {"a group item naming the winner's provider and property switches it off",
       [](StickerBehaviorDesc& m, const value::Value& b) {
         // The first item wins and the second is switched off like any other loser. Both name A,
         // so the later request replaces the winner's own.
         Switch(*m.AddTransition(), b, "A", true);
         AddGroup(m, {{b, "A"}, {b, "A"}});
       },
       2,
       {"-", "A=off"}},
      {"a group ignores a property its provider turned on by itself",
       [](StickerBehaviorDesc& m, const value::Value& b) {
         // No transition exists, so nothing is requested. A is on from the start, but a group goes
         // by requests and not by the values it finds.
         AddGroup(m, {{b, "A"}, {b, "B"}});
       },
       2,
       {"-", "-"},
       true,
       true},
      {"chained transitions fire in consecutive frames",
       [](StickerBehaviorDesc& m, const value::Value& b) {
         // A starts on; the first switches B on when A goes off; the second C when B comes on.
         auto first = m.AddTransition();
         // A stays on, so the first transition fires in every frame. B is written in frame 2 and
         // goes from off to on there, which fires the second; C follows in frame 3. From then on B
         // stays on, "off-on" no longer holds, and frame 4 writes B alone.
         Leaf(*first->trigger(), b, "A", "on");
         Switch(*first, b, "B", true);
         auto second = m.AddTransition();
         Leaf(*second->trigger(), b, "B", "off-on");
         Switch(*second, b, "C", true);
       },
       4,
       {"-", "B=on", "B=on C=on", "B=on"},
       true,
       true},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunFrames(c.build, c.frames, c.start,
                        [&](Switchboard& board) {
                          if (c.startWithAOn) board.Set("A", value::Bool(true));
                        }),
              c.written);
  }
}

TEST(StickerMachineRunning, RandomActionsDrawUniformlyThroughTheSharedGenerator) {
  // A fixed seed makes the draws repeatable, so the counts below do not change from run to run.
  runtime::Current().Get<core::SharedRandom>().Seed(7);
  auto board = Switchboard::Make();
  auto machine = StartedMachine();
  auto action = machine->AddTransition()->action();
  action->rawset("category", value::Value("random"));
  for (const char* p : {"A", "B", "C"}) {
    board->Set(p, value::Bool(false));
    AddLeaf(*action, board->AsValue(), p, true);
  }
  std::map<std::string, int> taken;
  // The request of the last frame is not written within the loop, so 300 frames give 299 writes,
  // close to 100 for each name.
  for (int i = 0; i < 300; ++i) {
    board->writes.clear();
    Frame({machine.get()});
    for (const auto& [name, v] : board->writes) ++taken[name];
  }
  ASSERT_EQ(taken.size(), 3u);
  // The limits are 65 and 135. The standard deviation is about 8 for 300 draws over three names,
  // so an even draw stays well inside them.
  for (const auto& [name, count] : taken) EXPECT_NEAR(count, 100, 35) << name;
}

TEST(StickerMachineRunning, ASequentialCounterPastAShortenedListTakesNothingAndStartsAgain) {
  auto board = Switchboard::Make();
  for (const char* p : {"A", "B", "C"}) board->Set(p, value::Bool(false));
  auto machine = StartedMachine();
  auto action = machine->AddTransition()->action();
  action->rawset("category", value::Value("sequential"));
  for (const char* p : {"A", "B", "C"}) AddLeaf(*action, board->AsValue(), p, true);
  for (int i = 0; i < 2; ++i) Frame({machine.get()});  // A, B taken; the counter at 3
  EXPECT_EQ(action->seqentialCounter(), 3);
  // Removed from the end, third before second, so the list has no gap at any point and its length
  // is 1 afterwards.
  action->list()->rawset(3, value::Value());
  action->list()->rawset(2, value::Value());  // one sub-action left
  Frame({machine.get()});                     // writes B (the request of the frame before); takes nothing
  // The counter stood at 3 with one sub-action left. It starts again at 1 but takes nothing in
  // that frame, so one frame passes without a request.
  EXPECT_EQ(action->seqentialCounter(), 1);
  // Drops the write of B from the frame before, so the empty check below sees the next frame
  // alone.
  board->writes.clear();
  Frame({machine.get()});  // nothing to write; takes A
  EXPECT_TRUE(board->writes.empty());
  Frame({machine.get()});
  ASSERT_EQ(board->writes.size(), 1u);
  EXPECT_EQ(board->writes[0].first, "A");
}

}  // namespace
}  // namespace glimmora::behaviors::testing
