/*
 * Ticks small trees of effect nodes and checks what they did to the fakes they were handed. A test
 * loads a tree from JSON, puts fakes on the board under the keys the scope nodes would fill, ticks
 * the root, then compares the answered status with the calls or values the fakes recorded. The
 * board and the frame inputs belong to the fixture and outlive a Load, so a key set for one tree
 * is still there for the next. Tests that loop over cases therefore set their keys afresh on each
 * turn, and some tests rely on what an earlier tree left behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "behaviortree/effect/effect_fixture.h"
#include "behaviortree/effect/particle_actions.h"
#include "detection_defined/action_record.h"
#include "platform/corelib/log.h"

namespace glimmora::behaviortree::effect::testing {
namespace {

using EffectActions = EffectFixture;

// Emitters lent under "particlescope" as a ParticleScope would lend them.
std::vector<std::shared_ptr<FakeEmitter>> LendEmitters(Blackboard& board, int count) {
  // The caller shares ownership of the emitters with the list on the board, so it can still
  // inspect them after the key has been cleared.
  std::vector<std::shared_ptr<FakeEmitter>> emitters;
  value::TablePtr list = value::Table::Make();
  for (int i = 0; i < count; ++i) {
    emitters.push_back(std::make_shared<FakeEmitter>());
    list->push(value::Value(emitters.back()));
  }
  board.set("particlescope", value::Value(list));
  return emitters;
}

// Builds the record the action nodes look through: the code decides a match, and centreX becomes
// the x of the record's centre, whose y stays 0.
value::Value Action(long long code, float centreX = 0.0f) {
  return value::Value(std::make_shared<detection_defined::ActionRecord>(code, maths::vector4(0.0f),
                                                                        maths::vector2(centreX, 0.0f)));
}

// Builds the nodes directly, without a tree, because Map needs neither a board nor a tick. The
// higher point is set before the lower one, so the curve must order its points by volume and not
// by the order in which they were given.
TEST_F(EffectActions, ParamMusicMapsTheVolumeThroughItsCurve) {
  ParticleParamMusic node({value::Table::Make(), {}});
  node.properties->rawset("curveB", value::Value("1,3"));
  ParticleParamMusic curve({[] {
                              auto p = value::Table::Make();
                              p->rawset("curve_hi", value::Value("1,3"));
                              p->rawset("curve_lo", value::Value("0,1"));
                              return p;
                            }(),
                            {}});
  // The points are (0, 1) and (1, 3), so volume 0.5 gives 1 + 0.5 * (3 - 1) = 2. Volumes beyond
  // the ends take the value of the nearest end: -0.2 gives 1 and 1.5 gives 3.
  for (auto [volume, value] :
       std::vector<std::pair<double, double>>{{0.5, 2}, {-0.2, 1}, {1.5, 3}, {0, 1}, {1, 3}})
    EXPECT_DOUBLE_EQ(*curve.Map(volume), value) << volume;
  EXPECT_FALSE(node.Map(0.5));  // points are read when built
}

// Volume 0.5 maps to 2, as on the curve above, and replaces y, while x and z keep what each
// emitter already had.
TEST_F(EffectActions, ParamMusicOnOffsetYChangesOnlyTheOffsetsY) {
  Load(R"json({"root": "m", "nodes": {"m": {"name": "ParticleParamMusic",
    "properties": {"paramname": "OFFSETY", "curve1": "0,1", "curve2": "1,3"}}}})json");
  auto emitters = LendEmitters(board, 2);
  // Written to the field directly, so "applied" stays zero until the node calls SetGlobalOffset.
  // Seeing 5 and 7 there later shows that the node started from the emitter's own offset.
  emitters[0]->offset = maths::vector3(5.0f, 6.0f, 7.0f);
  Inputs().volume = 0.5;
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  EXPECT_EQ(emitters[0]->applied, maths::vector3(5.0f, 2.0f, 7.0f));
  EXPECT_EQ(emitters[1]->applied, maths::vector3(0.0f, 2.0f, 0.0f));
  // A name that stands for an offset component must not reach SetParamMultipiler as well.
  EXPECT_TRUE(emitters[0]->multipliers.empty());
}

// The offset follows the movement of the matched action's centre, multiplied by Scale and held
// within Range on each axis. The node has to survive between ticks, since the move is measured
// against an earlier centre; loading again would lose it.
TEST_F(EffectActions, PositionManipulateClampsTheOffsetToItsRange) {
  Load(R"json({"root": "m", "nodes": {"m": {"name": "ParticlePositionManipulate",
    "properties": {"Scale": "1,1,1", "Range": "0.2,0.2,0.2"}}}})json");
  auto emitters = LendEmitters(board, 1);
  EXPECT_EQ(TickRoot(), Status::SUCCESS);  // no action matched yet
  board.set("activetarget", Action(4096, 0.1f));
  TickRoot();
  EXPECT_EQ(emitters[0]->applied, maths::vector3(0.0f));  // the first move is zero
  // The centre goes from 0.1 to 0.6, a move of 0.5 at scale 1. That is beyond the range of 0.2, so
  // x stops at 0.2, and y has not moved at all.
  board.set("activetarget", Action(4096, 0.6f));
  TickRoot();
  EXPECT_FLOAT_EQ(emitters[0]->applied.x, 0.2f);
  EXPECT_FLOAT_EQ(emitters[0]->applied.y, 0.0f);
}

// Each tick moves the multiplier by speed * timespan = 2.5 * 0.1 = 0.25, down to 0 for
// TimeSlowdown and up to 1 for TimeRecover. The repeated last value in each list checks that the
// multiplier stays at its limit.
TEST_F(EffectActions, TimeSlowdownAndRecoverStepTheMultiplier) {
  struct Case {
    const char* node;
    std::vector<double> multipliers;
  };
  for (const Case& c : {Case{"TimeSlowdown", {0.75, 0.5, 0.25, 0.0, 0.0}},
                        Case{"TimeRecover", {0.25, 0.5, 0.75, 1.0, 1.0}}}) {
    SCOPED_TRACE(c.node);
    Load(std::string(R"({"root": "t", "nodes": {"t": {"name": ")") + c.node +
         R"(", "properties": {"speed": 2.5}}}})");
    // The first case leaves 0 on the shared board, so each case sets its own start. An absent
    // multiplier counts as 1, which is why the first slowdown step gives 0.75.
    board.set("timemultiper",
              std::string(c.node) == "TimeRecover" ? value::Value::number(0.0) : value::Value());
    for (double expected : c.multipliers) {
      // The node overwrites "timespan" with the scaled time, for example 0.1 * 0.75 = 0.075.
      // Without a new value on each turn the next step would be computed from the shortened span.
      board.set("timespan", value::Value::number(0.1));
      EXPECT_EQ(TickRoot(), Status::SUCCESS);
      EXPECT_NEAR(*board.get("timemultiper").asNumber(), expected, 1e-12);
      EXPECT_NEAR(*board.get("timespan").asNumber(), 0.1 * expected, 1e-12);
    }
  }
}

// Loading alone does two things here: it requests the trigger behind a known id and logs an error
// for an unknown one. The capture has to exist before Load to see that message.
TEST_F(EffectActions, TargetActionNamesATriggerAndLeavesItsMatchAsActiveTarget) {
  corelib::LogCapture capture;
  Load(R"json({"root": "s", "nodes": {"s": {"name": "Sequence", "children": ["palm", "bad"]},
    "palm": {"name": "TargetAction", "properties": {"id": "Palm"}},
    "bad": {"name": "TargetAction", "properties": {"id": "Wave"}}}})json");
  EXPECT_TRUE(capture.Contains(corelib::LogLevel::Error, "unkown action id Wave"));
  // Only Palm's code is requested, and before any tick; the unknown id adds nothing.
  EXPECT_EQ(Inputs().requestedActions, (std::vector<std::int64_t>{4096}));
  value::TablePtr list = value::Table::Make();
  // A record with another code comes first, so the match has to be made by code and not by
  // position in the list.
  list->push(Action(4));
  const value::Value palm = Action(4096);
  list->push(palm);
  board.set("actionscope", value::Value(list));
  TickRoot();
  // Comparing handles shows that the very record from the list was stored. "palm" is the first
  // child, so this holds whatever "bad" answers.
  EXPECT_EQ(board.get("activetarget").asHandle(), palm.asHandle());
  board.set("actionscope", value::Value(value::Table::Make()));
  EXPECT_EQ(TickRoot(), Status::FAILURE);
  EXPECT_EQ(board.get("activetarget").asHandle(), palm.asHandle());  // stays until another match
}

// The fake returns whatever state the test gives it, so each turn checks one mapping: Playing to
// RUNNING, Done to SUCCESS and Stopped to FAILURE.
TEST_F(EffectActions, ModelUpdateAnswersFromTheAnimationState) {
  Load(R"json({"root": "u", "nodes": {"u": {"name": "ModelUpdate"}}})json");
  auto model = std::make_shared<FakeModel>();
  board.set("modelscope", value::Value(model));
  for (auto [state, status] :
       std::vector<std::pair<AnimationState, Status>>{{AnimationState::Playing, Status::RUNNING},
                                                      {AnimationState::Done, Status::SUCCESS},
                                                      {AnimationState::Stopped, Status::FAILURE}}) {
    model->state = state;
    EXPECT_EQ(TickRoot(), status);
  }
}

// A loop argument of 0 means endless and 1 means a single play. The JSON value true is not the
// text "true", so it plays once, just as a missing property does.
TEST_F(EffectActions, SoundPlayLoopsEndlesslyOnlyForTheTextTrue) {
  struct Case {
    const char* properties;
    int loop;
  };
  for (const Case c : {Case{R"({"loop": "true"})", 0}, Case{R"({"loop": "false"})", 1}, Case{"{}", 1},
                       Case{R"({"loop": true})", 1}}) {
    SCOPED_TRACE(c.properties);
    Load(std::string(R"({"root": "s", "nodes": {"s": {"name": "SoundPlay", "properties": )") + c.properties +
         "}}}");
    // Each case needs a new player, because FakeSound ignores PlaySound while it is playing and
    // would record nothing for the later cases.
    auto sound = std::make_shared<FakeSound>();
    board.set("soundscope", value::Value(sound));
    EXPECT_EQ(TickRoot(), Status::SUCCESS);
    EXPECT_EQ(sound->plays, std::vector<int>{c.loop});
  }
  // This tree has no SoundPlay; it finds the player that the last case left under "soundscope".
  Load(R"({"root": "u", "nodes": {"u": {"name": "SoundUpdate"}}})");
  EXPECT_EQ(TickRoot(), Status::RUNNING);  // the last player still plays
  // Fetched back from the board because the local pointer ended with the loop.
  board.get("soundscope").asHandleOf<FakeSound>()->StopSound();
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
}

// The stage is stored on the person and not in a node, so a value set by one tree is seen by the
// trees loaded after it.
TEST_F(EffectActions, StageAndVolumeConditions) {
  auto person = std::make_shared<FakePerson>();
  board.set("targetscope", value::Value(person));
  Load(R"({"root": "c", "nodes": {"c": {"name": "TargetStageCheck"}}})");
  EXPECT_EQ(TickRoot(), Status::SUCCESS);  // an absent stage equals an absent property
  Load(R"({"root": "s", "nodes": {"s": {"name": "TargetSetStage", "properties": {"stage": "two"}}}})");
  TickRoot();
  Load(R"({"root": "c", "nodes": {"c": {"name": "TargetStageCheck", "properties": {"stage": "two"}}}})");
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  // The person is still at "two" while the property is absent, so the check that passed at the
  // start now fails.
  Load(R"({"root": "c", "nodes": {"c": {"name": "TargetStageCheck"}}})");
  EXPECT_EQ(TickRoot(), Status::FAILURE);
  Load(R"({"root": "v", "nodes": {"v": {"name": "VolumeAction", "properties": {"volume": 0.5}}}})");
  Inputs().volume = 0.5;
  EXPECT_EQ(TickRoot(), Status::SUCCESS);  // exactly at the threshold
  Inputs().volume = 0.49;
  EXPECT_EQ(TickRoot(), Status::FAILURE);
}

// A tree of one node of the library with the given properties (a JSON record).
std::string OneNode(const std::string& node, const std::string& properties = "{}") {
  // Both arguments are pasted in as they are: the properties must be a complete JSON record, and
  // the name must not need escaping.
  return R"({"root": "n", "nodes": {"n": {"name": ")" + node + R"(", "properties": )" + properties + "}}}";
}

using Calls = std::vector<std::string>;

// A node with its properties, the calls one tick makes on each lent resource, and its answer.
struct DrivenCase {
  const char* node;
  const char* properties;
  Calls calls;
  Status status;
};

// Every case is ticked twice, first with a model and then with the key cleared. The second tick
// must answer FAILURE and leave the recorded calls as they were.
TEST_F(EffectActions, ModelActionsDriveTheLentModelAndFailWithoutOne) {
  // Bools are recorded as 1 and 0. Frames may be numbers or numeric texts, but loop counts only as
  // the text "true", so a JSON true yields "SetLoop 0". ModelPlay's four calls are compared in
  // order, with the loop flag and interval set before Reset and Play. ModelReset without a frame
  // must call Reset with no value instead of frame 0.
  const DrivenCase cases[] = {
      {"ModelSetShow", "{}", {"SetShow 1"}, Status::SUCCESS},
      {"ModelSetHide", "{}", {"SetShow 0"}, Status::SUCCESS},
      {"ModelPlay",
       R"({"framebegin": 10, "frameend": "20", "loop": "true"})",
       {"SetLoop 1", "SetAnimationInterval 10 20", "Reset", "Play"},
       Status::SUCCESS},
      {"ModelPlay",
       R"({"framebegin": 0, "frameend": 5, "loop": true})",
       {"SetLoop 0", "SetAnimationInterval 0 5", "Reset", "Play"},
       Status::SUCCESS},
      {"ModelReset", R"({"frame": 12})", {"Reset 12"}, Status::SUCCESS},
      {"ModelReset", R"({"frame": "7.5"})", {"Reset 7.5"}, Status::SUCCESS},
      {"ModelReset", "{}", {"Reset"}, Status::SUCCESS},
      {"ModelStop", "{}", {"Stop"}, Status::SUCCESS},
      {"ModelUpdate", "{}", {"UpdateAnimation 0.25"}, Status::FAILURE},  // a stopped model
  };
  for (const DrivenCase& c : cases) {
    SCOPED_TRACE(std::string(c.node) + " " + c.properties);
    Load(OneNode(c.node, c.properties));
    // A new model for each case keeps the list down to the calls of a single tick.
    auto model = std::make_shared<FakeModel>();
    board.set("modelscope", value::Value(model));
    board.set("timespan", value::Value::number(0.25));
    EXPECT_EQ(TickRoot(), c.status);
    EXPECT_EQ(model->calls, c.calls);
    board.set("modelscope", value::Value());
    EXPECT_EQ(TickRoot(), Status::FAILURE);  // ticked outside a ModelScope
    EXPECT_EQ(model->calls, c.calls);
  }
}

// ModelPlay reads its properties at each tick, unlike ParticleParamMusic, which takes its curve
// points when it is built. A change made between two ticks must therefore show in the second set
// of calls.
TEST_F(EffectActions, ModelPlayRestartsWithItsPropertiesAsTheyAreAtEachTick) {
  Load(OneNode("ModelPlay", R"({"framebegin": 1, "frameend": 2, "loop": "true"})"));
  auto model = std::make_shared<FakeModel>();
  board.set("modelscope", value::Value(model));
  TickRoot();
  tree.root()->properties->rawset("loop", value::Value("false"));
  // Only framebegin changes, so the second interval is 3 to 2: the pair is handed on as it stands,
  // even with the begin past the end.
  tree.root()->properties->rawset("framebegin", value::Value::number(3));
  TickRoot();
  EXPECT_EQ(model->calls, (Calls{"SetLoop 1", "SetAnimationInterval 1 2", "Reset", "Play", "SetLoop 0",
                                 "SetAnimationInterval 3 2", "Reset", "Play"}));
}

// A missing physics set is an ordinary case and answers SUCCESS, whereas the model actions fail
// without their model.
TEST_F(EffectActions, PhysicsActionsSwitchTheLentSetAndSucceedWithoutOne) {
  for (const auto& [node, call] : std::vector<std::pair<std::string, std::string>>{
           {"EnablePhysics", "EnablePhysics"}, {"DisablePhysics", "DisablePhysics"}}) {
    SCOPED_TRACE(node);
    Load(OneNode(node));
    auto physics = std::make_shared<FakePhysics>();
    board.set("physicsscope", value::Value(physics));
    EXPECT_EQ(TickRoot(), Status::SUCCESS);
    EXPECT_EQ(physics->calls, Calls{call});
    board.set("physicsscope", value::Value());
    EXPECT_EQ(TickRoot(), Status::SUCCESS);  // a model without a physics set
    EXPECT_EQ(physics->calls, Calls{call});
  }
}

// Every lent emitter gets the same call. The status does not depend on having emitters, so
// ParticleUpdate answers RUNNING even with nothing to advance.
TEST_F(EffectActions, ParticleActionsApplyToEveryLentEmitterInOrder) {
  const DrivenCase cases[] = {
      {"ParticleShow", "{}", {"SetShow 1"}, Status::SUCCESS},
      {"ParticleHide", "{}", {"SetShow 0"}, Status::SUCCESS},
      {"ParticleReset", "{}", {"Reset"}, Status::SUCCESS},
      {"ParticleUpdate", "{}", {"AsyncUpdate 0.25"}, Status::RUNNING},
      {"ParticleParamReset", R"({"paramname": "SPEED"})", {"SetParamMultipiler SPEED 1"}, Status::SUCCESS},
  };
  for (const DrivenCase& c : cases) {
    SCOPED_TRACE(c.node);
    Load(OneNode(c.node, c.properties));
    auto emitters = LendEmitters(board, 2);
    board.set("timespan", value::Value::number(0.25));
    EXPECT_EQ(TickRoot(), c.status);
    for (const auto& emitter : emitters) EXPECT_EQ(emitter->calls, c.calls);
    // Clearing the key takes the list away from the node, but the test still holds the emitters
    // and can see that no further call reached them.
    board.set("particlescope", value::Value());
    EXPECT_EQ(TickRoot(), c.status);  // outside a ParticleScope: nothing to drive, the same answer
    for (const auto& emitter : emitters) EXPECT_EQ(emitter->calls, c.calls);
  }
}

TEST_F(EffectActions, ParticleParamResetPutsBackWhatTheMusicChanged) {
  // A curve with the single point (0, 2) gives 2 at any volume, so no volume has to be set.
  // Resetting writes the multiplier 1, not a remembered earlier value.
  Load(R"json({"root": "s", "nodes": {"s": {"name": "Sequence", "children": ["m", "r"]},
    "m": {"name": "ParticleParamMusic", "properties": {"paramname": "RATE", "curve": "0,2"}},
    "r": {"name": "ParticleParamReset", "properties": {"paramname": "RATE"}}}})json");
  auto emitters = LendEmitters(board, 1);
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  EXPECT_EQ(emitters[0]->calls, (Calls{"SetParamMultipiler RATE 2", "SetParamMultipiler RATE 1"}));
}

// The parameter name chooses the target: a known component name changes that component alone, and
// any other text is passed on as the name of a multiplier. The lone curve point makes the written
// value 2 in every case.
TEST_F(EffectActions, ParamMusicWritesTheOffsetOrScaleComponentOrTheMultiplierItNames) {
  struct Case {
    const char* param;
    maths::vector3 offset, scale;
    std::map<std::string, double> multipliers;
  };
  const maths::vector3 offset(5.0f, 6.0f, 7.0f), scale(1.0f);
  const Case cases[] = {
      {"OFFSETX", {2.0f, 6.0f, 7.0f}, scale, {}},     {"OFFSETZ", {5.0f, 6.0f, 2.0f}, scale, {}},
      {"SCALEY", offset, {1.0f, 2.0f, 1.0f}, {}},     {"RATE", offset, scale, {{"RATE", 2.0}}},
      {"offsetx", offset, scale, {{"offsetx", 2.0}}},  // names are exact
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    Load(OneNode("ParticleParamMusic", std::string(R"({"curve": "0,2", "paramname": ")") + c.param + "\"}"));
    auto emitters = LendEmitters(board, 1);
    emitters[0]->offset = offset;
    EXPECT_EQ(TickRoot(), Status::SUCCESS);
    EXPECT_EQ(emitters[0]->applied, c.offset);  // offset and scale are applied again whatever the name
    // appliedScale starts at 0 in the fake, so finding ones here proves that SetGlobalScale was
    // called even when the name concerns the offset.
    EXPECT_EQ(emitters[0]->appliedScale, c.scale);
    EXPECT_EQ(emitters[0]->multipliers, c.multipliers);
  }
}

}  // namespace
}  // namespace glimmora::behaviortree::effect::testing
