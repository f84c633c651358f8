#include <gtest/gtest.h>

#include "behaviortree/effect/effect_fixture.h"
#include "behaviortree/effect/target_scope.h"

namespace glimmora::behaviortree::effect::testing {
namespace {

using Scopes = EffectFixture;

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

TEST_F(Scopes, TargetScopeRunsEachTextEnabledPersonAndFoldsToTheBestStatus) {
  Load(kTwoPersons);
  Init();
  EXPECT_EQ(owner->created, (std::vector<int>{1, 3}));  // a JSON true enables nobody
  Inputs().faces = std::vector<core::Value>{core::Value("face one")};
  seen.clear();
  EXPECT_EQ(TickRoot(), Status::SUCCESS);  // FAILURE for person 1, SUCCESS for person 3
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].target.asHandle(), owner->persons[1]);
  EXPECT_EQ(seen[1].target.asHandle(), owner->persons[3]);
  EXPECT_NE(seen[0].stage, seen[1].stage);
  EXPECT_EQ(*seen[0].face.asString(), "face one");
  EXPECT_TRUE(seen[1].face.isAbsent());  // person 3 has no face but still runs
  EXPECT_EQ(owner->Person(3).head, maths::vector3(0.0f, 0.0f, -1.0f));
  EXPECT_EQ(owner->Person(3).updates.back(), std::make_pair(3, 1));
}

TEST_F(Scopes, TargetScopeAnswersErrorWithoutAFaceListAndWithoutPersons) {
  Load(kTwoPersons);
  Init();
  seen.clear();
  EXPECT_EQ(TickRoot(), Status::ERROR);  // detection gave no list
  EXPECT_TRUE(seen.empty());
  Load(
      R"json({"root": "t", "nodes": {"t": {"name": "TargetScope", "child": "p"}, "p": {"name": "Peek"}}})json");
  Inputs().faces = std::vector<core::Value>{};
  EXPECT_EQ(TickRoot(), Status::ERROR);
}

TEST_F(Scopes, KeysHoldTheirEarlierValuesAfterEveryScopeInInitAndTick) {
  Load(R"json({"root": "t", "nodes": {
    "t": {"name": "TargetScope", "properties": {"pepole_2": "true"}, "child": "m"},
    "m": {"name": "ModelScope", "properties": {"modelfile": "head.mesh", "position": "1,2,3"}, "child": "q"},
    "q": {"name": "ParticleScope", "properties": {"position": "0,1,0", "preloopcount": 2, "b": "b.json", "a": "a.json"}, "child": "p"},
    "p": {"name": "Peek"}}})json");
  for (const char* key : {"targetscope", "facescope", "actionscope", "modelscope", "particlescope"})
    board.set(key, core::Value("before"));
  Inputs().faces = std::vector<core::Value>{};
  const auto expectEarlierValues = [this](const char* pass) {
    for (const char* key : {"targetscope", "facescope", "actionscope", "modelscope", "particlescope"})
      EXPECT_EQ(*board.get(key).asString(), "before") << pass << " " << key;
  };
  Init();
  expectEarlierValues("init");
  TickRoot();
  expectEarlierValues("tick");
  ASSERT_EQ(seen.size(), 2u);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.target.asHandle(), owner->persons[2]);
    EXPECT_TRUE(s.model.asHandleOf<FakeModel>());
    ASSERT_TRUE(s.particles.asTable());
  }
  FakePerson& person = owner->Person(2);
  EXPECT_EQ(person.loaded, (std::vector<std::string>{"head.mesh", "a.json", "b.json"}));
  auto emitter = seen[1].particles.asTable()->rawget(1).asHandleOf<FakeEmitter>();
  EXPECT_EQ(emitter->warmUp, (std::vector<double>{0.033, 0.033}));
  EXPECT_EQ(emitter->local, maths::vector3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(seen[1].model.asHandleOf<FakeModel>()->position, maths::vector3(1.0f, 2.0f, 3.0f));
}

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

TEST_F(Scopes, SoundScopeKeepsTheVolumeThatCachedConditionsRead) {
  Load(
      R"({"root": "s", "nodes": {"s": {"name": "SoundScope", "properties": {"soundfile": "a.ogg"}, "child": "v"},
    "v": {"name": "VolumeActionCached", "properties": {"volume": 0.3}}}})");
  Inputs().volume = 0.4;
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  Inputs().volume = 0.0;
  Load(R"({"root": "v", "nodes": {"v": {"name": "VolumeActionCached", "properties": {"volume": 0.3}}}})");
  EXPECT_EQ(TickRoot(), Status::SUCCESS);  // the level of the last SoundScope tick
}

}  // namespace
}  // namespace glimmora::behaviortree::effect::testing
