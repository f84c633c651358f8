/*
 * Checks what the scope nodes lend to the nodes below them and that they take it back afterwards.
 * Init creates persons and loads resources, a tick lends them again on the board, and Reset walks
 * the same subtree for each person. Peek nodes write what they find on the board into "seen", in
 * call order, while FakeOwner and FakePerson show what was created and loaded. Init has to come
 * before a tick wherever a TargetScope is to find its persons. Since init, tick and reset all add
 * to "seen", tests clear it or count by pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "behaviortree/effect/effect_fixture.h"
#include "behaviortree/effect/target_scope.h"

namespace glimmora::behaviortree::effect::testing {
namespace {

using Scopes = EffectFixture;

// Only persons 1 and 3 are enabled, as pepole_2 is a JSON true and not the text "true". One Peek
// serves both, so its answers are used up in order: FAILURE for person 1, then SUCCESS for person
// 3.
constexpr const char* kTwoPersons = R"json({"root": "t", "nodes": {
  "t": {"name": "TargetScope", "properties": {"pepole_1": "true", "pepole_2": true, "pepole_3": "true"}, "child": "p"},
  "p": {"name": "Peek", "properties": {"answers": ["FAILURE", "SUCCESS"]}}}})json";

TEST_F(Scopes, TheNameTableHoldsTheLibrarysThirtyTwoClasses) {
  EXPECT_EQ(names.Names().size(), 33u);  // and the fixture's Peek
  for (const char* name :
       {"TargetScope", "ModelScope", "ParticleScope", "SoundScope", "isRunning", "TargetAction",
        "VolumeActionCached", "ParticlePositionManipulate", "TimeSlowdown", "SystemLoger"})
    EXPECT_TRUE(names.Contains(name)) << name;
}

// The subtree runs once for each enabled person with that person's own target, face and stage. One
// SUCCESS is enough for the whole scope to succeed.
TEST_F(Scopes, TargetScopeRunsEachTextEnabledPersonAndFoldsToTheBestStatus) {
  Load(kTwoPersons);
  Init();
  EXPECT_EQ(owner->created, (std::vector<int>{1, 3}));  // a JSON true enables nobody
  Inputs().faces = std::vector<value::Value>{value::Value("face one")};
  // Drops the records of the init pass, so that seen[0] and seen[1] are the two ticks.
  seen.clear();
  EXPECT_EQ(TickRoot(), Status::SUCCESS);  // FAILURE for person 1, SUCCESS for person 3
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].target.asHandle(), owner->persons[1]);
  EXPECT_EQ(seen[1].target.asHandle(), owner->persons[3]);
  // Separate stages keep one person's node memory from mixing with the other's, although both run
  // the same nodes.
  EXPECT_NE(seen[0].stage, seen[1].stage);
  EXPECT_EQ(*seen[0].face.asString(), "face one");
  EXPECT_TRUE(seen[1].face.isAbsent());  // person 3 has no face but still runs
  // Without a face the person gets this fixed posture; the fake's head starts at 9 on every axis,
  // so the value must have been set.
  EXPECT_EQ(owner->Person(3).head, maths::vector3(0.0f, 0.0f, -1.0f));
  // The pair is the person's index and the number of faces in the list, here one.
  EXPECT_EQ(owner->Person(3).updates.back(), std::make_pair(3, 1));
}

// An absent face list and an empty one differ: without a list nobody is served, while an empty
// list still lets enabled persons run, as the tests below rely on.
TEST_F(Scopes, TargetScopeAnswersErrorWithoutAFaceListAndWithoutPersons) {
  Load(kTwoPersons);
  Init();
  seen.clear();
  EXPECT_EQ(TickRoot(), Status::ERROR);  // detection gave no list
  EXPECT_TRUE(seen.empty());
  Load(
      R"json({"root": "t", "nodes": {"t": {"name": "TargetScope", "child": "p"}, "p": {"name": "Peek"}}})json");
  // The list now exists, so this ERROR can only come from having no enabled person.
  Inputs().faces = std::vector<value::Value>{};
  EXPECT_EQ(TickRoot(), Status::ERROR);
}

// Scopes must put back what a key held before and not just clear it. The value "before" under each
// key would reveal a scope that erased or kept its own value.
TEST_F(Scopes, KeysHoldTheirEarlierValuesAfterEveryScopeInInitAndTick) {
  Load(R"json({"root": "t", "nodes": {
    "t": {"name": "TargetScope", "properties": {"pepole_2": "true"}, "child": "m"},
    "m": {"name": "ModelScope", "properties": {"modelfile": "head.mesh", "position": "1,2,3"}, "child": "q"},
    "q": {"name": "ParticleScope", "properties": {"position": "0,1,0", "preloopcount": 2, "b": "b.json", "a": "a.json"}, "child": "p"},
    "p": {"name": "Peek"}}})json");
  for (const char* key : {"targetscope", "facescope", "actionscope", "modelscope", "particlescope"})
    board.set(key, value::Value("before"));
  Inputs().faces = std::vector<value::Value>{};
  const auto expectEarlierValues = [this](const char* pass) {
    for (const char* key : {"targetscope", "facescope", "actionscope", "modelscope", "particlescope"})
      EXPECT_EQ(*board.get(key).asString(), "before") << pass << " " << key;
  };
  Init();
  expectEarlierValues("init");
  TickRoot();
  expectEarlierValues("tick");
  // One person gives one record from init and one from the tick, so the loop below checks that the
  // resources are lent in both passes.
  ASSERT_EQ(seen.size(), 2u);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.target.asHandle(), owner->persons[2]);
    EXPECT_TRUE(s.model.asHandleOf<FakeModel>());
    ASSERT_TRUE(s.particles.asTable());
  }
  FakePerson& person = owner->Person(2);
  // Each file is loaded once, although both init and a tick have run. The emitter files come in
  // alphabetical order, not as written, and position and preloopcount are not taken for files.
  EXPECT_EQ(person.loaded, (std::vector<std::string>{"head.mesh", "a.json", "b.json"}));
  auto emitter = seen[1].particles.asTable()->rawget(1).asHandleOf<FakeEmitter>();
  // Two steps for a preloopcount of 2; the tick adds none, so warming up belongs to init.
  EXPECT_EQ(emitter->warmUp, (std::vector<double>{0.033, 0.033}));
  EXPECT_EQ(emitter->local, maths::vector3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(seen[1].model.asHandleOf<FakeModel>()->position, maths::vector3(1.0f, 2.0f, 3.0f));
}

// isRunning turns a running child into SUCCESS and passes FAILURE and ERROR through unchanged. A
// scope with no child has nothing to run and answers ERROR.
TEST_F(Scopes, ScopesWithoutAChildAndIsRunning) {
  struct Case {
    const char* child;
    Status expected;
  };
  Load(R"json({"root": "m", "nodes": {"m": {"name": "ModelScope"}}})json");
  EXPECT_EQ(TickRoot(), Status::ERROR);
  for (const Case c : {Case{R"({"name": "Runner"})", Status::SUCCESS},
                       Case{R"({"name": "Peek", "properties": {"answers": ["FAILURE"]}})", Status::FAILURE},
                       Case{R"({"name": "Error"})", Status::ERROR}}) {
    Load(std::string(R"({"root": "r", "nodes": {"r": {"name": "isRunning", "child": "c"}, "c": )") + c.child +
         "}}");
    EXPECT_EQ(TickRoot(), c.expected) << c.child;
  }
}

// Ticking a SoundScope stores the volume of that moment, and VolumeActionCached compares against
// the stored level instead of the current one.
TEST_F(Scopes, SoundScopeKeepsTheVolumeThatCachedConditionsRead) {
  Load(
      R"({"root": "s", "nodes": {"s": {"name": "SoundScope", "properties": {"soundfile": "a.ogg"}, "child": "v"},
    "v": {"name": "VolumeActionCached", "properties": {"volume": 0.3}}}})");
  Inputs().volume = 0.4;
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  Inputs().volume = 0.0;
  // The new tree has no SoundScope and the current volume of 0 is below 0.3, so success can only
  // come from the 0.4 stored earlier. The level therefore outlives the tree that stored it.
  Load(R"({"root": "v", "nodes": {"v": {"name": "VolumeActionCached", "properties": {"volume": 0.3}}}})");
  EXPECT_EQ(TickRoot(), Status::SUCCESS);  // the level of the last SoundScope tick
}

// Two sibling ModelScopes, only the first with a physics file, show that one scope's set does not
// leak into the next.
TEST_F(Scopes, ModelScopePlacesItsModelAndLendsAPhysicsSetOnlyWithAFile) {
  Load(R"json({"root": "t", "nodes": {
    "t": {"name": "TargetScope", "properties": {"pepole_1": "true"}, "child": "s"},
    "s": {"name": "Sequence", "children": ["a", "b"]},
    "a": {"name": "ModelScope", "properties": {"modelfile": "a.mesh", "physxfile": "a.physx",
          "position": "1,2,3", "rotation": "0,90,0"}, "child": "on"},
    "on": {"name": "EnablePhysics"},
    "b": {"name": "ModelScope", "properties": {"modelfile": "b.mesh", "position": "0,0,0",
          "scale": "2,2,2"}, "child": "off"},
    "off": {"name": "DisablePhysics"}}})json");
  Init();
  FakePerson& person = owner->Person(1);
  EXPECT_EQ(person.loaded, (std::vector<std::string>{"a.mesh", "a.physx", "b.mesh"}));
  // A resource is kept under the id of the scope node that loaded it, so the test walks down the
  // tree to find each id.
  const value::Value a = tree.root()->Children()[0]->Children()[0]->id();
  const value::Value b = tree.root()->Children()[0]->Children()[1]->id();
  auto physics = person.GetPhysics(a).asHandleOf<FakePhysics>();
  ASSERT_TRUE(physics);  // kept under the model's id
  EXPECT_TRUE(person.GetPhysics(b).isAbsent());

  auto first = person.GetModel(a).asHandleOf<FakeModel>();
  EXPECT_EQ(first->position, maths::vector3(1.0f, 2.0f, 3.0f));
  // The scale property is missing for this model, which gives ones; the fake itself starts at
  // zero.
  EXPECT_EQ(first->scale, maths::vector3(1.0f));
  // 90 degrees about y, converted with 3.14 for pi: 1.57 radians.
  EXPECT_NEAR(glm::angle(first->rotation), 1.57f, 1e-5f);
  EXPECT_NEAR(glm::axis(first->rotation).y, 1.0f, 1e-5f);
  EXPECT_EQ(person.GetModel(b).asHandleOf<FakeModel>()->scale, maths::vector3(2.0f));

  Inputs().faces = std::vector<value::Value>{};
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  // Had the set of "a" still been on the board, the DisablePhysics under "b" would have been
  // recorded here too.
  EXPECT_EQ(physics->calls, (std::vector<std::string>{"EnablePhysics"}));  // b lends none to disable
}

// Warm-up happens in init, even for a scope without a child. The count may be a number or a
// numeric text, and 0 means no step at all.
TEST_F(Scopes, ParticleScopeWarmsEachEmitterUpByItsPreloopCount) {
  struct Case {
    const char* count;
    size_t steps;
  };
  for (const Case c : {Case{"0", 0}, Case{"3", 3}, Case{"\"2\"", 2}}) {
    SCOPED_TRACE(c.count);
    // A new owner for each case means new persons, so nothing loaded in an earlier case can be
    // found again.
    owner = std::make_shared<FakeOwner>();
    Load(std::string(R"json({"root": "t", "nodes": {
      "t": {"name": "TargetScope", "properties": {"pepole_1": "true"}, "child": "q"},
      "q": {"name": "ParticleScope", "properties": {"position": "0,0,0", "preloopcount": )json") +
         c.count + R"json(, "x": "x.json", "y": "y.json"}}}})json");
    Init();
    const value::Value id = tree.root()->Children()[0]->id();
    value::TablePtr list = owner->Person(1).GetParticles(id).asTable();
    ASSERT_TRUE(list);
    for (const auto& [key, emitter] : *list)
      EXPECT_EQ(emitter.asHandleOf<FakeEmitter>()->warmUp, std::vector<double>(c.steps, 0.033));
  }
}

// Person 1 and 3 under every scope, over a memory sequence whose second child keeps running.
constexpr const char* kScopedMemory = R"json({"root": "t", "nodes": {
  "t": {"name": "TargetScope", "properties": {"pepole_1": "true", "pepole_3": "true"}, "child": "m"},
  "m": {"name": "ModelScope", "properties": {"modelfile": "m.mesh", "position": "0,0,0"}, "child": "q"},
  "q": {"name": "ParticleScope", "properties": {"position": "0,0,0", "preloopcount": 0, "f": "f.json"}, "child": "s"},
  "s": {"name": "SoundScope", "properties": {"soundfile": "s.ogg"}, "child": "seq"},
  "seq": {"name": "MemSequence", "children": ["p", "r"]},
  "p": {"name": "Peek"}, "r": {"name": "Runner"}}})json";

// Counts only the tick records, because init and reset passes also write to the same list.
size_t Ticked(const std::vector<Seen>& seen) {
  return static_cast<size_t>(
      std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return s.pass == "tick"; }));
}

// The reset pass must reach each person on the stage its ticks used. Otherwise the sequence's
// remembered position would stay behind and the next tick would not start from the first child.
TEST_F(Scopes, TheResetPassServesEachPersonOnItsStageAndPutsTheKeysBack) {
  Load(kScopedMemory);
  constexpr const char* kKeys[] = {"targetscope", "modelscope", "particlescope", "soundscope"};
  for (const char* key : kKeys) board.set(key, value::Value("before"));
  Inputs().faces = std::vector<value::Value>{};
  Init();
  TickRoot();
  TickRoot();  // each person's sequence resumes at its running child
  // Two ticks of two persons give only two Peek records: the first tick leaves each sequence at
  // the running child "r", and the second resumes there without visiting "p".
  ASSERT_EQ(Ticked(seen), 2u);
  // Skips the two init records; what remains is person 1's tick followed by person 3's, the order
  // the loop below relies on.
  std::vector<Seen> ticks(seen.begin() + 2, seen.end());
  seen.clear();
  Reset(&board);
  ASSERT_EQ(seen.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].pass, "reset");
    EXPECT_EQ(seen[i].target.asHandle(), owner->persons[i == 0 ? 1 : 3]);
    EXPECT_EQ(seen[i].stage, ticks[i].stage);
    // Only TargetScope lends in the reset pass; the resource scopes pass it on.
    for (const value::Value& lent : {seen[i].model, seen[i].particles, seen[i].sound})
      EXPECT_EQ(*lent.asString(), "before");
  }
  for (const char* key : kKeys) EXPECT_EQ(*board.get(key).asString(), "before") << key;
  seen.clear();
  TickRoot();
  EXPECT_EQ(Ticked(seen), 2u);  // both sequences start again from their first child
}

// Without a board nothing can be lent, so Peek records only the stage. Two different stages show
// that both persons were still visited.
TEST_F(Scopes, AResetWithoutABoardStillResetsEveryPersonsSubtree) {
  Load(kScopedMemory);
  Inputs().faces = std::vector<value::Value>{};
  Init();
  TickRoot();
  seen.clear();
  Reset(nullptr);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].stage, seen[1].stage);
  seen.clear();
  TickRoot();
  // Both Peeks run again, which they would not if either sequence had kept its place at "r".
  EXPECT_EQ(Ticked(seen), 2u);
}

// Puts fourteen actions under every scope and runs only init and reset, never a tick, so anything
// found on the fakes or the board would come from an action acting in the wrong pass.
TEST_F(Scopes, ActionsChangeNothingInTheResetPass) {
  Load(R"json({"root": "t", "nodes": {
    "t": {"name": "TargetScope", "properties": {"pepole_2": "true"}, "child": "m"},
    "m": {"name": "ModelScope", "properties": {"modelfile": "m.mesh", "physxfile": "m.physx", "position": "0,0,0"}, "child": "q"},
    "q": {"name": "ParticleScope", "properties": {"position": "0,0,0", "preloopcount": 0, "f": "f.json"}, "child": "s"},
    "s": {"name": "SoundScope", "properties": {"soundfile": "s.ogg"}, "child": "all"},
    "all": {"name": "Sequence", "children": ["a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11", "a12", "a13", "a14"]},
    "a1": {"name": "ModelPlay"}, "a2": {"name": "ModelReset"}, "a3": {"name": "ModelStop"},
    "a4": {"name": "ModelSetShow"}, "a5": {"name": "ModelUpdate"}, "a6": {"name": "ParticleReset"},
    "a7": {"name": "ParticleShow"}, "a8": {"name": "ParticleUpdate"},
    "a9": {"name": "ParticleParamReset", "properties": {"paramname": "RATE"}},
    "a10": {"name": "SoundPlay"}, "a11": {"name": "SoundStop"}, "a12": {"name": "EnablePhysics"},
    "a13": {"name": "TargetSetStage", "properties": {"stage": "x"}},
    "a14": {"name": "TimeSlowdown", "properties": {"speed": 1}}}})json");
  Init();
  Reset(&board);
  FakePerson& person = owner->Person(2);
  // The ParticleScope names a single file, so its list has one emitter, at index 1.
  const auto only = [](const value::Value& list) { return list.asTable()->rawget(1); };
  const value::Value id_m = tree.root()->Children()[0]->id();
  const value::Value id_q = tree.root()->Children()[0]->Children()[0]->id();
  const value::Value id_s = tree.root()->Children()[0]->Children()[0]->Children()[0]->id();
  EXPECT_TRUE(person.GetModel(id_m).asHandleOf<FakeModel>()->calls.empty());
  EXPECT_TRUE(person.GetPhysics(id_m).asHandleOf<FakePhysics>()->calls.empty());
  EXPECT_TRUE(only(person.GetParticles(id_q)).asHandleOf<FakeEmitter>()->calls.empty());
  auto sound = person.GetSound(id_s).asHandleOf<FakeSound>();
  EXPECT_TRUE(sound->plays.empty());
  // The fake counts a stop even when nothing plays, so 0 shows that SoundStop made no call.
  EXPECT_EQ(sound->stops, 0);
  EXPECT_TRUE(person.GetStage().isAbsent());
  // A single tick of TimeSlowdown would have left a multiplier under this key.
  EXPECT_TRUE(board.get("timemultiper").isAbsent());
}

}  // namespace
}  // namespace glimmora::behaviortree::effect::testing
