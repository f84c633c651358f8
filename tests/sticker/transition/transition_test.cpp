// transition over fake containers of recording agents: conditions, triggers, targets and the
// tracking tables, evaluated frame by frame as the sticker entry drives them.
#include "sticker/transition/transition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/json/json_value.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "sticker/support/fake_container.h"
#include "sticker/transition/sticker_random.h"
#include "sticker/transition/transition_machines.h"
#include "testing/runtime_per_test.h"
#include "value/table.h"

namespace glimmora::sticker {
namespace {

using testing::FakeContainer;
using Codes = std::vector<std::int64_t>;

// Building the package from JSON text lets a test state it the way a package is written, while
// ParseConfig still receives a value table. Each call makes a new table, so a test that loads the
// same package twice keeps the result in a variable.
value::TablePtr Config(const char* json) {
  return core::JsonToValue(core::Json::parse(json)).asTable();
}

// How often the element was shown by a trigger that played it.
int Plays(const testing::RecordingElement& element) {
  int n = 0;
  // The comparison adds 0 or 1 per logged call: a Start without isResuming does not count. The
  // whole log is read, so the result is a running total and tests compare it with earlier totals,
  // not with plays per frame.
  for (const auto& call : element.calls) n += call.op == "Start" && call.args.isResuming;
  return n;
}

// The members are built in the order they are declared, and the machine is handed the addresses of
// both containers and the random engine. It must therefore stay last, so that what it refers to
// exists before it and is destroyed after it.
class TransitionTest : public ::testing::Test {
 protected:
  glimmora::testing::TestRuntime rt;
  // A fixed seed makes the random picks repeat from run to run, so a count checked against a
  // threshold cannot pass once and fail the next time.
  std::mt19937_64 random{7};
  FakeContainer head, shared;
  transition machine{&head, &shared, random};

  // One frame: element updates first, then the evaluation.
  void Frame(const Codes& actions = {}, double timeSpan = 0.05) {
    // Both containers advance before the machine evaluates, so an element that plays out in this
    // frame's update is already invisible, with its hide event waiting, when the conditions are
    // read. Evaluating first would delay that reaction by a frame.
    shared.Update(timeSpan);
    head.Update(timeSpan);
    machine.Update(actions);
  }
};

// An empty trigger with an empty previous state fires in the first evaluation after a parse and
// then stays quiet: the total is 1 after one frame, still 1 after three. Parsing the same table
// again arms it once more, which brings the total to 2.
TEST_F(TransitionTest, StartTriggerFiresOncePerParse) {
  head.Add("p");
  const auto config = Config(R"({"transitions": {"T1": {
      "conditions": [{"preState": "", "triggers": ""}],
      "targets": [{"targetPart": "p", "targetState": "playing"}]}}})");
  machine.ParseConfig(config);
  ASSERT_EQ(machine.transitions.size(), 1u);
  EXPECT_EQ(machine.transitions[0].name, "T1");
  Frame();
  EXPECT_EQ(Plays(head.Element("p")), 1);
  EXPECT_EQ(head.Agent("p").GetState(), AgentState::Playing);
  Frame();
  Frame();
  EXPECT_EQ(Plays(head.Element("p")), 1);
  machine.ParseConfig(config);  // loading the package again
  Frame();
  Frame();
  EXPECT_EQ(Plays(head.Element("p")), 2);
}

// Code 4 in the action list means the mouth is open; appear and disappear come from comparing one
// evaluation with the one before. The first evaluation has nothing before it, and an absent code
// there already reads as disappear.
TEST_F(TransitionTest, MouthAppearAndDisappearFollowTheActionCodesFromTheFirstEvaluation) {
  head.Add("open");
  head.Add("closed");
  machine.ParseConfig(Config(R"({"transitions": {
      "Open": {"conditions": [{"triggers": "H.mouth_ah.appear"}],
               "targets": [{"targetPart": "open", "targetState": "playing"}]},
      "Close": {"conditions": [{"triggers": "H.mouth_ah.disappear"}],
                "targets": [{"targetPart": "closed", "targetState": "playing"}]}}})"));
  struct Step {
    Codes actions;
    // Totals carry over from row to row, since one machine runs through the whole table. Row three
    // opens the mouth: opens goes from 0 to 1 while closes keeps the 1 from the first row.
    // Reordering the rows changes the expected numbers.
    int opens, closes;  // plays so far
  } steps[] = {
      {{}, 0, 1},       // the first evaluation after the load: the mouth is closed
      {{}, 0, 1},       //
      {{4}, 1, 1},      // opened
      {{4, 2}, 1, 1},   // still open (a blink beside it changes nothing)
      {{}, 1, 2},       // closed
      {{5}, 1, 2},      // the disappear code is no presence
      {{512, 4}, 2, 2}  // opened again
  };
  int frame = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(frame++);
    Frame(s.actions);
    EXPECT_EQ(Plays(head.Element("open")), s.opens);
    EXPECT_EQ(Plays(head.Element("closed")), s.closes);
  }
}

// The counterpart of the closed first frame: with code 4 present at once, only appear fires, so a
// mouth already open at load does not first produce a disappear.
TEST_F(TransitionTest, OpenMouthInTheFirstEvaluationReadsAppear) {
  head.Add("open");
  head.Add("closed");
  machine.ParseConfig(Config(R"({"transitions": {
      "Open": {"conditions": [{"triggers": "H.mouth_ah.appear"}],
               "targets": [{"targetPart": "open", "targetState": "playing"}]},
      "Close": {"conditions": [{"triggers": "H.mouth_ah.disappear"}],
                "targets": [{"targetPart": "closed", "targetState": "playing"}]}}})"));
  Frame({4});
  EXPECT_EQ(Plays(head.Element("open")), 1);
  EXPECT_EQ(Plays(head.Element("closed")), 0);
}

// These events depend on the load and on SetShow, not on the action codes. Background and front
// appear once, in the first evaluation; face events follow the show state, whose starting value of
// false already yields a disappear in that evaluation.
TEST_F(TransitionTest, ForcedActionEventsOfBackgroundFrontAndFace) {
  for (const char* part : {"bg", "fg", "faceIn", "faceOut"}) head.Add(part);
  machine.ParseConfig(Config(R"({"transitions": {
      "B": {"conditions": [{"triggers": "H.background.appear"}], "targets": [{"targetPart": "bg", "targetState": "playing"}]},
      "F": {"conditions": [{"triggers": "H.front.appear"}], "targets": [{"targetPart": "fg", "targetState": "playing"}]},
      "In": {"conditions": [{"triggers": "H.face.appear"}], "targets": [{"targetPart": "faceIn", "targetState": "playing"}]},
      "Out": {"conditions": [{"triggers": "H.face.disappear"}], "targets": [{"targetPart": "faceOut", "targetState": "playing"}]}}})"));
  Frame({4});
  EXPECT_EQ(Plays(head.Element("bg")), 1);
  EXPECT_EQ(Plays(head.Element("fg")), 1);
  EXPECT_EQ(Plays(head.Element("faceIn")), 0);
  EXPECT_EQ(Plays(head.Element("faceOut")), 1);  // the show state stayed false
  // SetShow only has an effect on the conditions at the next evaluation, so each change is
  // followed by a frame. The change to true gives faceIn its single play, and the later change to
  // false raises faceOut from 1 to 2.
  machine.SetShow(true);
  Frame();
  machine.SetShow(true);  // unchanged: nothing forced
  Frame();
  machine.SetShow(false);
  Frame();
  EXPECT_EQ(Plays(head.Element("bg")), 1);
  EXPECT_EQ(Plays(head.Element("fg")), 1);
  EXPECT_EQ(Plays(head.Element("faceIn")), 1);
  EXPECT_EQ(Plays(head.Element("faceOut")), 2);
}

// Both records share one trigger, so each opening also fires the record with no targets; it must
// add no play and must not break the draw of the other.
TEST_F(TransitionTest, RandomShowTakesExactlyOneTargetPerFiringAndNoneFromAnEmptyList) {
  for (const char* part : {"a", "b", "c"}) head.Add(part);
  const auto config = Config(R"({"transitions": {
      "R": {"randomShow": true, "conditions": [{"triggers": "H.mouth_ah.appear"}],
            "targets": [{"targetPart": "a", "targetState": "playing"},
                        {"targetPart": "b", "targetState": "playing"},
                        {"targetPart": "c", "targetState": "playing"}]},
      "Empty": {"randomShow": true, "conditions": [{"triggers": "H.mouth_ah.appear"}], "targets": []}}})");
  machine.ParseConfig(config);
  std::vector<std::string> picks;
  const int firings = 60;
  for (int i = 0; i < firings; ++i) {
    const int before = Plays(head.Element("a")) + Plays(head.Element("b")) + Plays(head.Element("c"));
    // One firing takes two frames: code 4 opens the mouth, and the empty list closes it so that
    // the next code 4 reads as appear again. Without the closing frame only the first pass would
    // fire.
    Frame({4});
    Frame({});
    const int after = Plays(head.Element("a")) + Plays(head.Element("b")) + Plays(head.Element("c"));
    // Taking all three targets would give before + 3 and taking none would give before, so this
    // holds only for a single pick.
    ASSERT_EQ(after, before + 1);
  }
  // An even spread of 60 firings over three parts is about 20 each. The bound of 5 leaves wide
  // room for chance yet fails if a part is hardly ever drawn.
  for (const char* part : {"a", "b", "c"}) EXPECT_GT(Plays(head.Element(part)), 5) << part;

  // The same seed takes the same targets.
  auto order = [&](std::uint64_t seed) {
    // Each run gets its own engine, container and machine, so neither earlier draws nor earlier
    // play counts can affect the sequence it returns.
    std::mt19937_64 source(seed);
    FakeContainer h;
    for (const char* part : {"a", "b", "c"}) h.Add(part);
    transition m(&h, nullptr, source);
    m.ParseConfig(config);
    std::string taken;
    for (int i = 0; i < 10; ++i) {
      h.Update(0.05);
      // Even steps send code 4 and odd steps send 0, which is not the open-mouth code and so
      // closes the mouth. Ten steps give openings at 0, 2, 4, 6 and 8.
      m.Update(Codes{i % 2 == 0 ? 4 : 0});
      // A part was just taken when its play total exceeds the times its letter is already in the
      // string. With "ab" recorded and a at 2 plays, 2 > 1 appends another a.
      for (const char* part : {"a", "b", "c"})
        if (Plays(h.Element(part)) > static_cast<int>(std::count(taken.begin(), taken.end(), part[0])))
          taken += part;
    }
    return taken;
  };
  EXPECT_EQ(order(11), order(11));
  // Five openings with one pick each make five letters; this also keeps the comparison above from
  // passing on two empty strings.
  EXPECT_EQ(order(11).size(), 5u);
}

TEST_F(TransitionTest, RandomShowDrawsFromTheRuntimesSourceItIsGiven) {
  head.Add("a");
  head.Add("b");
  rt->Get<StickerRandom>().Seed(3);
  // This machine draws from the engine held by the runtime instead of the fixture's, and has no
  // shared container. The fixture's own machine is never parsed or updated here, so it adds no
  // plays to the same head.
  transition own(&head, nullptr, rt->Get<StickerRandom>().engine);
  own.ParseConfig(Config(R"({"transitions": {"R": {"randomShow": true, "conditions": [{"triggers": ""}],
      "targets": [{"targetPart": "a", "targetState": "playing"}, {"targetPart": "b", "targetState": "playing"}]}}})"));
  // Which of the two parts is drawn is left open: the check adds both totals, so it does not
  // depend on how the engine's output maps to a target.
  own.Update({});
  EXPECT_EQ(Plays(head.Element("a")) + Plays(head.Element("b")), 1);
}

// A zero for delay, lastingFrame or fadingFrame reaches the agent as no value at all, whereas loop
// is passed on as written. A target with a delay waits in the agent's queue instead of starting.
TEST_F(TransitionTest, ZeroValuedTargetKeysPassAsAbsentAndLoopAsGiven) {
  head.Add("now");
  head.Add("later");
  machine.ParseConfig(Config(R"({"transitions": {"T": {"conditions": [{"triggers": ""}], "targets": [
      {"targetPart": "now", "targetState": "playing", "delay": 0, "lastingFrame": 0, "fadingFrame": 0, "loop": 2},
      {"targetPart": "later", "targetState": "paused", "delay": 20, "lastingFrame": 10, "fadingFrame": 4}]}}})"));
  Frame();
  const auto* start = head.Element("now").Last("Start");
  // Stops the test here, because the lines below dereference the pointer.
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(start->args.delay.has_value());
  EXPECT_FALSE(start->args.lasting.has_value());
  EXPECT_FALSE(start->args.fading.has_value());
  EXPECT_EQ(start->args.loop, 2.0);
  EXPECT_EQ(head.Agent("now").GetState(), AgentState::Playing);
  ASSERT_EQ(head.Agent("later").pendingQueue().size(), 1u);
  // A delay of 20 is stored as 1.0, while lastingFrame 10 and fadingFrame 4 keep their numbers.
  // The head was updated before the target was queued, so nothing has been taken off the delay
  // yet.
  EXPECT_DOUBLE_EQ(head.Agent("later").pendingQueue()[0].delay, 1.0);
  EXPECT_EQ(head.Agent("later").pendingQueue()[0].args->lasting, 10.0);
  EXPECT_EQ(head.Agent("later").pendingQueue()[0].args->fading, 4.0);
}

TEST_F(TransitionTest, ParseErrorsAreLoggedAndTheConditionsStay) {
  head.Add("p");
  head.Add("q");
  head.Add("r");
  // The capture has to exist before ParseConfig runs, since the errors are logged during the
  // parse.
  corelib::LogCapture log;
  machine.ParseConfig(Config(R"({"transitions": {
      "OnePiece": {"conditions": [{"preState": "p", "triggers": "H.mouth_ah.appear"}],
                   "targets": [{"targetPart": "q", "targetState": "playing"}]},
      "TwoPieces": {"conditions": [{"triggers": "H.mouth_ah"}],
                    "targets": [{"targetPart": "r", "targetState": "playing"}]}}})"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "error in parse transition 1"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "error in parse transition 2"));
  ASSERT_EQ(machine.transitions.size(), 2u);
  // A malformed piece does not drop its condition. A bad previous state is left unset and no
  // longer restricts the condition, while a bad trigger leaves a condition that cannot fire.
  EXPECT_EQ(machine.transitions[0].conditions.size(), 1u);
  EXPECT_FALSE(machine.transitions[0].conditions[0].preStateEntity.has_value());
  EXPECT_EQ(machine.transitions[1].conditions.size(), 1u);
  Frame({4});  // p is invisible, not "p" in any state: the malformed previous state passes
  EXPECT_EQ(Plays(head.Element("q")), 1);
  // The mouth closes, opens and closes again, so both appear and disappear occur; a trigger that
  // lacks its third piece matches neither.
  for (const Codes& actions : {Codes{}, Codes{4}, Codes{}}) Frame(actions);
  EXPECT_EQ(Plays(head.Element("r")), 0);
}

// Targets are handled one by one: a part found in neither container is passed over without ending
// the loop, and an unknown state name leaves the part as it was. The last target names p again
// after it started, so p still playing proves the point.
TEST_F(TransitionTest, MissingTargetPartIsSkippedAndTheOthersAreTaken) {
  head.Add("p");
  shared.Add("s");
  corelib::LogCapture log;
  machine.ParseConfig(Config(R"({"transitions": {"T": {"conditions": [{"triggers": ""}], "targets": [
      {"targetPart": "gone", "targetState": "playing"},
      {"targetPart": "p", "targetState": "playing"},
      {"targetPart": "s", "targetState": "playing"},
      {"targetPart": "p", "targetState": "no_such_state"}]}}})"));
  Frame();
  EXPECT_EQ(Plays(head.Element("p")), 1);
  EXPECT_EQ(Plays(shared.Element("s")), 1);  // found in the shared container
  EXPECT_EQ(head.Agent("p").GetState(), AgentState::Playing);
  // An empty capture means that the missing part and the unknown state are both skipped silently,
  // at parse time as well as when the record fires.
  EXPECT_TRUE(log.Lines().empty());
}

// A previous state is matched against the table kept from the last evaluation, not against the
// agent's current state. That is what lets "p.playing" and the hide event hold together, although
// p is already invisible by then.
TEST_F(TransitionTest, PartThatPlayedOutFiresItsHideEventAfterThePlayingPreState) {
  head.Add("p");
  head.Add("q");
  machine.ParseConfig(Config(R"({"transitions": {
      "Start": {"conditions": [{"triggers": ""}], "targets": [{"targetPart": "p", "targetState": "playing"}]},
      "Then": {"conditions": [{"preState": "p.playing", "triggers": "A.p.hide"}],
               "targets": [{"targetPart": "q", "targetState": "playing"}]}}})"));
  Frame();
  Frame();
  EXPECT_EQ(machine.partWithPreState().at("p"), "playing");
  EXPECT_EQ(Plays(head.Element("q")), 0);
  head.Element("p").finished = true;
  Frame();  // p turns invisible in its update; the transition sees "hide" with p's previous state
  EXPECT_EQ(head.Agent("p").GetState(), AgentState::Invisible);
  EXPECT_EQ(Plays(head.Element("q")), 1);
  // The table moves on only once the conditions have been judged. Were it refreshed before them,
  // it would read invisible too early and the second record could not fire.
  EXPECT_EQ(machine.partWithPreState().at("p"), "invisible");
}

TEST_F(TransitionTest, TargetTakenInAnEvaluationIsSeenByTheOthersInTheNextOne) {
  head.Add("p");
  head.Add("q");
  head.Add("r");
  machine.ParseConfig(Config(R"({"transitions": {
      "Start": {"conditions": [{"triggers": ""}], "targets": [{"targetPart": "p", "targetState": "playing"}]},
      "Pre": {"conditions": [{"preState": "p.playing", "triggers": "H.mouth_ah.appear"}],
              "targets": [{"targetPart": "q", "targetState": "playing"}]},
      "Event": {"conditions": [{"triggers": "A.p.play"}], "targets": [{"targetPart": "r", "targetState": "playing"}]}}})"));
  Frame({4});  // p starts playing here; neither condition sees it yet
  EXPECT_EQ(Plays(head.Element("q")), 0);
  EXPECT_EQ(Plays(head.Element("r")), 0);
  // This frame does two jobs: it lets the third record see p's play event, and it closes the mouth
  // so that code 4 in the next frame counts as appear while p is recorded as playing.
  Frame({});
  EXPECT_EQ(Plays(head.Element("r")), 1);
  Frame({4});
  EXPECT_EQ(Plays(head.Element("q")), 1);
}

// The conditions of one record are alternatives: the first two can never match, yet the third
// alone is enough to fire it. An unknown category or action just fails and does not block the
// others.
TEST_F(TransitionTest, UnknownCategoriesAndActionsNeverFire) {
  head.Add("p");
  machine.ParseConfig(Config(R"({"transitions": {
      "X": {"conditions": [{"triggers": "X.mouth_ah.appear"}, {"triggers": "H.mouth_wide.appear"},
                           {"triggers": "H.mouth_ah.appear.extra"}],
            "targets": [{"targetPart": "p", "targetState": "playing"}]}}})"));
  Frame({});
  Frame({8});
  EXPECT_EQ(Plays(head.Element("p")), 0);
  Frame({4});  // the third condition uses its first three pieces
  EXPECT_EQ(Plays(head.Element("p")), 1);
}

// Polling an event of a shared element uses it up. Machine 0 is evaluated first and takes the hide
// event, so only its marker plays; the order of the inner loop decides who gets it.
TEST(TransitionMachinesTest, SharedElementEventReachesOnlyTheFirstMachineToPollIt) {
  glimmora::testing::TestRuntime rt;
  FakeContainer heads[3], shared;
  for (FakeContainer& h : heads) h.Add("marker");
  shared.Add("s");
  std::mt19937_64 random(1);
  TransitionMachines machines({&heads[0], &heads[1], &heads[2]}, &shared, random);
  ASSERT_TRUE(machines.ParseConfig(Config(R"({"transitions": {
      "Start": {"conditions": [{"triggers": ""}], "targets": [{"targetPart": "s", "targetState": "playing"}]},
      "Seen": {"conditions": [{"triggers": "A.s.hide"}], "targets": [{"targetPart": "marker", "targetState": "playing"}]}}})")));
  for (int frame = 0; frame < 3; ++frame) {
    if (frame == 2) shared.Element("s").finished = true;  // s plays out in its own update
    // The shared container is updated once per frame, outside the loop over the machines, or its
    // elements would advance three times for each frame.
    shared.Update(0.05);
    for (std::size_t i = 0; i < 3; ++i) {
      heads[i].Update(0.05);
      machines.at(i).Update({});
    }
  }
  EXPECT_EQ(Plays(shared.Element("s")), 3);  // every machine's start trigger
  EXPECT_EQ(shared.Agent("s").GetState(), AgentState::Invisible);
  EXPECT_EQ(Plays(heads[0].Element("marker")), 1);
  EXPECT_EQ(Plays(heads[1].Element("marker")), 0);
  EXPECT_EQ(Plays(heads[2].Element("marker")), 0);
}

TEST(TransitionMachinesTest, RecordsLastAcrossAReleaseUntilAPackageWithTransitionsReplacesThem) {
  glimmora::testing::TestRuntime rt;
  FakeContainer heads[3];
  std::mt19937_64 random(1);
  TransitionMachines machines({&heads[0], &heads[1], &heads[2]}, nullptr, random);
  ASSERT_TRUE(machines.ParseConfig(Config(R"({"version": "3.0", "transitions": {
      "Open": {"conditions": [{"triggers": "H.mouth_ah.appear"}], "targets": [{"targetPart": "p", "targetState": "playing"}]}}})")));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(machines.at(i).transitions.size(), 1u);
  // The part is added only after the parse and still plays, because a target's name is looked up
  // when the record fires, not when it is read.
  heads[0].Add("p");
  machines.at(0).Update(Codes{4});
  EXPECT_EQ(Plays(heads[0].Element("p")), 1);

  // The package is released: its parts are gone, the records stay and find nothing.
  heads[0].Release();
  // Closing and reopening the mouth makes the kept record fire while its part is gone, which must
  // pass without effect.
  machines.at(0).Update(Codes{});
  machines.at(0).Update(Codes{4});
  // A package without transitions keeps the old records: they drive its part of the same name.
  EXPECT_FALSE(machines.ParseConfig(Config(R"({"version": "3.0", "parts": {}})")));
  EXPECT_EQ(machines.at(0).transitions.size(), 1u);
  heads[0].Add("p");
  // The mouth was last seen open, so it has to close first for the next code 4 to read as appear.
  // The new p starts its count at 0, hence the total of 1 rather than 2.
  machines.at(0).Update(Codes{});
  machines.at(0).Update(Codes{4});
  EXPECT_EQ(Plays(heads[0].Element("p")), 1);

  // A package with transitions replaces them in every machine.
  ASSERT_TRUE(machines.ParseConfig(Config(R"({"transitions": {}})")));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(machines.at(i).transitions.empty());
  machines.at(0).Update(Codes{});
  machines.at(0).Update(Codes{4});
  EXPECT_EQ(Plays(heads[0].Element("p")), 1);
}

TEST(ActionIds, CodesOfAnActionListInOrder) {
  glimmora::testing::TestRuntime rt;
  auto list = value::Table::Make();
  for (std::int64_t code : {4, 512}) {
    auto record = value::Table::Make();
    record->rawset("actionid", value::Value::integer(code));
    list->push(value::Value(record));
  }
  // An entry that is not a table is skipped without ending the walk or leaving a placeholder code,
  // and a value that is no list at all gives an empty result.
  list->push(value::Value("no record"));
  EXPECT_EQ(ActionIdsOf(value::Value(list)), (Codes{4, 512}));
  EXPECT_TRUE(ActionIdsOf(value::Value()).empty());
}

}  // namespace
}  // namespace glimmora::sticker
