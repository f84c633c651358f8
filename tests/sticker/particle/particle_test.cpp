// The particle stickers: which metascene objects and descriptions become nodes, the first-format
// sticker's placement and trigger contract, the version "3.0" sticker under its agent, the older 3.0
// form, and the head targets that build them.
#include "sticker/particle/particle.h"

#include <gtest/gtest.h>

#include "particle_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/particles/cpu_emitter.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"
#include "sticker/agent/effect_agent.h"
#include "sticker/behavior/cutebehavior.h"
#include "sticker/headtarget/headtarget.h"
#include "sticker/particle/particle3.h"
#include "sticker/particle/particle3_new.h"
#include "sticker/particle/particledefine.h"

namespace glimmora::sticker {
namespace {

using testing::Description;
using testing::Json;
// The JSON entries below write this code out as 4096, in triggerType or positionType, so the two
// have to change together.
constexpr std::int64_t kPalm = 4096;

// A description whose size affector tells it apart (its size is twice its half-size minimum).
std::string Sized(const std::string& name, double size, const std::string& rate = "40") {
  std::string text = Description(
      name, R"("emission_module": {"rateovertime": {"mode": "constant", "constant": )" + rate + "}}");
  // Replaces the first "0.2" in the text, which is the start size that Description writes. The
  // name comes earlier in the text, so it must not contain "0.2"; the rate comes later and cannot
  // be hit. If Description stopped writing 0.2, find would give npos and replace would throw.
  text.replace(text.find("0.2"), 3, std::to_string(size));
  return text;
}

// Children are indices into this list, counted from 0: [4, 2, 3] means c, a, b. The second
// "sparkles" and the second "a" (size 5.0) are there to show that the first match wins. "embedded"
// and "bare" have no entry in particlesystemarray. The rotation is in x, y, z, w order, sin and
// cos of 22.5 degrees, which is a turn of 45 degrees about z.
const std::string kScene = R"({"gameobject": [
    {"name": "root"},
    {"name": "sparkles", "translation": [0, 0.1, 0.2], "rotation": [0, 0, 0.38268343, 0.92387953],
     "scale": [2, 2, 2], "children": [4, 2, 3]},
    {"name": "a"}, {"name": "b"}, {"name": "c"},
    {"name": "single", "translation": [0.5, 0, 0]},
    {"name": "sparkles", "children": [2]},
    {"name": "embedded", "particlesystemrenderer": {"particlesystemdef": )" +
                           Sized("embedded", 0.8) + R"(}},
    {"name": "bare"}],
  "particlesystemarray": [)" +
                           Sized("a", 0.2) + "," + Sized("b", 0.4) + "," + Sized("c", 0.6) + "," +
                           Sized("single", 1.0) + "," + Sized("a", 5.0) + "]}";

// Recovers the size that Sized wrote: at a scale of 1, a size of 0.6 gives a range minimum of 0.3,
// and 0.3 * 2 / 1 = 0.6. The answer is -1 when the emitter has no size affector, which no
// description here can match.
float SizeOf(const particlenode& node) {
  for (const auto& a : node.CpuEmitter()->GetAffectors())
    if (a->GetKind() == particledefine::emitterAffector::EA_PARTICLE_SIZE)
      return a->GetRange().min.x * 2.0f / node.GetLocalScale().x;  // the scale at the parse
  return -1.0f;
}

// The frame size is the 640 by 480 that the fixture sets as resolution. The centre is in the
// coordinates PickRay takes, where positive x is right and positive y is up.
std::shared_ptr<detection::actioninfo> Gesture(std::int64_t code, maths::vector2 center) {
  auto action = std::make_shared<detection::actioninfo>(detection::FrameSize(640, 480));
  action->PushActionID(code);
  action->center = center;
  return action;
}

class ParticleStickerTest : public testing::ParticleFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first: it creates the main camera that Parsed hands to each sticker
    // and fills in the package folder.
    ParticleFixture::SetUp();
    ASSERT_TRUE(runtime::Current().Get<cutebehavior>().Initialize());
    parameters.metascene = Json(kScene);
    head = std::make_shared<render::TransNode>();
    head->SetLocalPosition({0.0f, 0.0f, -1.0f});
  }
  // Parses an entry against the current metascene, so a test that wants another scene must replace
  // parameters.metascene before calling this. The sticker is put under the head node after the
  // parse, also when the parse was expected to fail.
  template <class Sticker = particle>
  std::shared_ptr<Sticker> Parsed(const std::string& entry, bool expected = true) {
    auto sticker = std::make_shared<Sticker>(runtime::Current(), main);
    EXPECT_EQ(sticker->ParseConfig(Json(entry), parameters), expected);
    sticker->SetRootNode(*head);
    return sticker;
  }
  // The actions are passed by pointer, so the list must outlive the update that reads it; the
  // tests keep theirs in named variables. The position is the same as that of the head node.
  HeadState With(const detection_sources::ActionList* actions) const {
    return HeadState{nullptr, maths::vector3(0, 0, -1), maths::Quaternion(1, 0, 0, 0), actions};
  }
  // True only when there is at least one node and all are shown. A false answer can therefore also
  // mean an empty sticker or a partly hidden one.
  static bool Shown(const particle& sticker) {
    for (const auto& node : sticker.particles)
      if (!node->isshow) return false;
    return !sticker.particles.empty();
  }

  std::shared_ptr<render::TransNode> head;
  const detection_sources::ActionList none;
};

TEST_F(ParticleStickerTest, AMissingSceneOrObjectListFailsLogged) {
  corelib::LogCapture log;
  parameters.metascene = value::Value();
  Parsed(R"({"name": "single"})", false);
  // This scene is a valid table but has no gameobject list, the second way to fail. Each failed
  // parse logs once, hence the count of 2.
  parameters.metascene = Json(R"({"particlesystemarray": []})");
  Parsed(R"({"name": "single"})", false);
  EXPECT_EQ(log.Count("particle:ParseConfig"), 2u);
}

TEST_F(ParticleStickerTest, AnUnknownNameBuildsNoNodes) {
  // Parsed expects success by default, so an unknown name is not an error: the parse succeeds and
  // the sticker stays empty.
  EXPECT_TRUE(Parsed(R"({"name": "nothing"})")->particles.empty());
}

TEST_F(ParticleStickerTest, ChildrenBuildANodeEachInTheirOrderUnderTheParentsTransform) {
  auto sticker = Parsed(R"({"name": "sparkles", "positionType": "FACE"})");
  ASSERT_EQ(sticker->particles.size(), 3u);
  EXPECT_FLOAT_EQ(SizeOf(*sticker->particles[0]), 0.6f) << "child 4 is c";
  EXPECT_FLOAT_EQ(SizeOf(*sticker->particles[1]), 0.2f) << "the first a of the list, not the later one";
  EXPECT_FLOAT_EQ(SizeOf(*sticker->particles[2]), 0.4f);
  // With children, the parent object's transform goes to the sticker's own node, so it moves all
  // three systems together.
  EXPECT_EQ(sticker->self->GetLocalPosition(), maths::vector3(0, 0.1f, 0.2f));
  EXPECT_EQ(sticker->self->GetLocalScale(), maths::vector3(2.0f));
  const maths::vector3 x = sticker->self->GetLocalRotation() * maths::vector3(1, 0, 0);
  EXPECT_NEAR(x.x, 0.70710677f, 1e-5f) << "45 degrees about z, with no extra turn";
  // The head node is at z = -1 and the sticker at 0.2 below it in the tree: -1 + 0.2 = -0.8.
  EXPECT_NEAR(sticker->self->GetWorldPosition().z, -0.8f, 1e-5f) << "under the head node";
  for (const auto& node : sticker->particles) EXPECT_FALSE(node->isshow) << "parsed hidden";
}

TEST_F(ParticleStickerTest, AnObjectWithoutChildrenIsItsOnlySystemAndTheStickerStaysIdentity) {
  auto sticker = Parsed(R"({"name": "single"})");
  ASSERT_EQ(sticker->particles.size(), 1u);
  EXPECT_FLOAT_EQ(SizeOf(*sticker->particles[0]), 1.0f);
  EXPECT_EQ(sticker->self->GetLocalPosition(), maths::vector3(0.0f));
  EXPECT_EQ(sticker->self->GetLocalScale(), maths::vector3(1.0f));
  // Unlike the case with children, the object's translation goes to its particle node, and the
  // sticker's own node keeps the identity transform.
  EXPECT_EQ(sticker->particles[0]->GetLocalPosition(), maths::vector3(0.5f, 0, 0));
}

TEST_F(ParticleStickerTest, ObjectsWithoutAListEntryUseTheirOwnDescriptionOrBuildNothing) {
  corelib::LogCapture log;
  EXPECT_EQ(Parsed(R"({"name": "embedded"})")->particles.size(), 1u);
  EXPECT_TRUE(Parsed(R"({"name": "bare"})")->particles.empty());
  EXPECT_TRUE(log.Contains("bare has no particle-system description"));
  // Cuts the scene just before the comma that leads to particlesystemarray and closes the object
  // again. The search text has to match the line break and indentation in kScene exactly.
  std::string withoutList = kScene.substr(0, kScene.find(R"(,
  "particlesystemarray")")) +
                            "}";
  parameters.metascene = Json(withoutList);
  auto sticker = Parsed(R"({"name": "embedded"})");
  ASSERT_EQ(sticker->particles.size(), 1u) << "no list: the embedded description";
  EXPECT_FLOAT_EQ(SizeOf(*sticker->particles[0]), 0.8f);
}

TEST_F(ParticleStickerTest, EachHeadBuildsItsOwnNodesFromTheSameScene) {
  std::vector<std::shared_ptr<particle>> heads;
  for (int i = 0; i < 3; ++i) heads.push_back(Parsed(R"({"name": "sparkles"})"));
  for (int i = 1; i < 3; ++i) {
    ASSERT_EQ(heads[i]->particles.size(), 3u);
    for (std::size_t n = 0; n < 3; ++n) {
      // The nodes must be separate objects, since each head plays, hides and resets its own, while
      // the sizes show that all were built from the same descriptions.
      EXPECT_NE(heads[i]->particles[n], heads[0]->particles[n]);
      EXPECT_EQ(SizeOf(*heads[i]->particles[n]), SizeOf(*heads[0]->particles[n]));
    }
  }
}

TEST_F(ParticleStickerTest, AnUntriggeredStickerPlaysEachUpdateAndAHideResetsIt) {
  auto sticker = Parsed(R"({"name": "single", "positionType": "FACE"})");
  sticker->SetShow(true);
  // At 40 particles a second, a quarter of a second is enough for about 10, so an empty emitter
  // here would mean that the update did not play.
  sticker->Update(0.25, With(&none));
  ASSERT_TRUE(Shown(*sticker));
  EXPECT_GT(sticker->particles[0]->CpuEmitter()->GetParticleCount(), 0u);
  EXPECT_EQ(sticker->GetLoopCount(), 1);
  sticker->SetShow(false);
  EXPECT_FALSE(Shown(*sticker));
  EXPECT_EQ(sticker->particles[0]->CpuEmitter()->GetParticleCount(), 0u);
  EXPECT_EQ(sticker->GetLoopCount(), 0);
}

TEST_F(ParticleStickerTest, AHandStickerFollowsItsGestureAndStartsAgainAfterLosingIt) {
  auto sticker =
      Parsed(R"({"name": "single", "positionType": "HAND", "showupTrigger": {"triggerType": 4096}})");
  EXPECT_FALSE(sticker->IsNeedAttachHead());
  // Another gesture comes first in the list, at the centre. The sticker has to pick the entry with
  // its trigger code, not the first one, or it would sit at the centre and fail the position
  // check.
  const detection_sources::ActionList palm = {Gesture(2, {0, 0}), Gesture(kPalm, {0.5f, -0.5f})};
  for (int i = 0; i < 3; ++i) sticker->Update(0.1, With(&palm));
  ASSERT_TRUE(Shown(*sticker));
  const tamrixcore::Ray ray = main->PickRay({0.5f, -0.5f});
  // The node is placed 0.1 along the pick ray through the gesture's centre, so the expected point
  // is built from the same camera.
  const maths::vector3 expected = ray.origin + 0.1f * ray.direction;
  const maths::vector3 at = sticker->particles[0]->GetWorldPosition();
  EXPECT_NEAR(glm::length(at - expected), 0.0f, 1e-5f);
  EXPECT_GT(at.x, 0.0f);
  EXPECT_LT(at.y, 0.0f);
  const std::int64_t played = sticker->GetLoopCount();
  EXPECT_GT(played, 0);
  sticker->Update(0.1, With(&none));
  EXPECT_FALSE(Shown(*sticker));
  EXPECT_EQ(sticker->stateType, behdefined::stateType::NULL_STATE);
  EXPECT_EQ(sticker->particles[0]->CpuEmitter()->GetParticleCount(), 0u);
  sticker->Update(0.1, With(&palm));
  EXPECT_TRUE(Shown(*sticker)) << "seen again: plays again";
  EXPECT_EQ(sticker->GetLoopCount(), 1) << "from a restarted count";
}

TEST_F(ParticleStickerTest, AHandStickerWithoutATriggerIsResetAndRestartedEveryFrame) {
  auto sticker = Parsed(R"({"name": "single", "positionType": "HAND"})");
  std::size_t first = 0;
  for (int i = 0; i < 3; ++i) {
    sticker->Update(0.25, With(&none));
    ASSERT_TRUE(Shown(*sticker));
    const std::size_t count = sticker->particles[0]->CpuEmitter()->GetParticleCount();
    if (i == 0) first = count;
    // One frame of 0.25 at 40 a second gives about 10 particles, and each lives for 1 second.
    // Without a reset the second frame would hold about 20, since none dies within the 0.75
    // seconds played.
    EXPECT_EQ(count, first) << "each frame begins from an empty emitter";
    EXPECT_EQ(sticker->GetLoopCount(), 1);
  }
  EXPECT_GT(first, 0u);
  // One start for each of the three updates.
  EXPECT_EQ(sticker->particles[0]->starts, 3);
}

// Plays with the palm seen, lost and seen again; answers the loop count after the return.
std::int64_t CountAfterReturn(particle& sticker, const HeadState& seen, const HeadState& lost) {
  // Four updates with the gesture, one without and one with it again make five played updates in
  // all. A kept count therefore reaches at least 5, and a restarted one stays below it.
  for (int i = 0; i < 4; ++i) sticker.Update(0.05, seen);
  sticker.Update(0.05, lost);
  sticker.Update(0.05, seen);
  return sticker.GetLoopCount();
}

TEST_F(ParticleStickerTest, TriggerStopFalseKeepsTheCountWhereAnAbsentOneRestartsIt) {
  const detection_sources::ActionList palm = {Gesture(kPalm, {0, 0})};
  auto absent = Parsed(R"({"name": "single", "showupTrigger": {"triggerType": 4096}})");
  auto keeps = Parsed(R"({"name": "single", "showupTrigger": {"triggerType": 4096, "triggerStop": false}})");
  // The option is stored as absent, not as false, because the two behave differently when the
  // gesture is lost.
  EXPECT_FALSE(absent->triggerStop.has_value());
  const std::int64_t restarted = CountAfterReturn(*absent, With(&palm), With(&none));
  const std::int64_t kept = CountAfterReturn(*keeps, With(&palm), With(&none));
  EXPECT_LT(restarted, kept);
  EXPECT_GE(kept, 5);
}

TEST_F(ParticleStickerTest, DisplayFramesLimitAPlayAndZeroIsNoLimit) {
  const detection_sources::ActionList palm = {Gesture(kPalm, {0, 0})};
  auto limited = Parsed(R"({"name": "single", "showupTrigger": {"triggerType": 4096, "displayFrames": 3}})");
  auto unlimited =
      Parsed(R"({"name": "single", "showupTrigger": {"triggerType": 4096, "displayFrames": 0}})");
  // Twelve updates go well past the limit of 3, with the palm seen in each one, so the limited
  // sticker cannot have stopped for lack of its gesture.
  for (int i = 0; i < 12; ++i) {
    limited->Update(0.05, With(&palm));
    unlimited->Update(0.05, With(&palm));
  }
  EXPECT_FALSE(Shown(*limited));
  EXPECT_EQ(limited->stateType, behdefined::stateType::NULL_STATE);
  EXPECT_TRUE(Shown(*unlimited));
  EXPECT_EQ(unlimited->stateType, behdefined::stateType::Playing);
}

class Particle3Test : public ParticleStickerTest {
 protected:
  std::shared_ptr<EffectAgent> Agent(const std::shared_ptr<particle3New>& sticker) {
    // The aliasing constructor shares ownership with the sticker while pointing at its
    // EffectElement base, so the agent keeps the sticker alive and the test can still inspect it
    // through its own pointer.
    return std::make_shared<EffectAgent>(std::shared_ptr<EffectElement>(sticker, sticker.get()), "single");
  }
};

TEST_F(Particle3Test, AGestureStickerIsHiddenUntilItsGestureIsSeenThenFollowsIt) {
  // Here positionType holds the gesture code itself, and that number alone makes the sticker
  // follow a hand; no showupTrigger is needed.
  auto sticker = Parsed<particle3New>(R"({"name": "single", "positionType": 4096})");
  EXPECT_TRUE(sticker->withHandAction);
  EXPECT_FALSE(sticker->postureDisplaying);
  auto agent = Agent(sticker);
  agent->Trigger("playing", EmptyTriggerArgs());
  // The agent is already in its playing state, so what keeps the nodes hidden is the sticker's own
  // rule about the gesture.
  for (int i = 0; i < 3; ++i) agent->Update(0.1, With(&none));
  EXPECT_FALSE(Shown(*sticker));
  const detection_sources::ActionList palm = {Gesture(kPalm, {-0.5f, 0.5f})};
  agent->Update(0.1, With(&palm));
  EXPECT_TRUE(Shown(*sticker));
  const maths::vector3 at = sticker->particles[0]->GetWorldPosition();
  EXPECT_LT(at.x, 0.0f);
  EXPECT_GT(at.y, 0.0f);
  agent->Update(0.1, With(&none));
  EXPECT_FALSE(Shown(*sticker));
}

TEST_F(Particle3Test, APausedAgentShowsFrozenParticlesAndTheStickerNeverFinishes) {
  auto sticker = Parsed<particle3New>(R"({"name": "single", "positionType": "FACE"})");
  EXPECT_FALSE(Shown(*sticker)) << "hidden until the visibility rule first runs";
  auto agent = Agent(sticker);
  agent->Trigger("playing", EmptyTriggerArgs());
  // Twenty steps of 0.05 make one second, a full particle lifetime, after which the agent would
  // have left "playing" if the sticker had reported an end.
  for (int i = 0; i < 20; ++i) agent->Update(0.05, With(&none));
  EXPECT_EQ(agent->GetStateName(), "playing") << "Finished is always false";
  EXPECT_FALSE(sticker->Finished());
  ASSERT_TRUE(Shown(*sticker));
  agent->Trigger("paused", EmptyTriggerArgs());
  const tamrixcore::CPUEmitter& emitter = *sticker->particles[0]->CpuEmitter();
  const std::size_t count = emitter.GetParticleCount();
  ASSERT_GT(count, 0u);
  // The positions are copied, while emitter refers to the live object, so the comparison after the
  // paused updates is between two moments.
  const std::vector<maths::vector3> before = emitter.Particles().position;
  // These 0.15 seconds would add about 6 particles at 40 a second if the emitter were still
  // running.
  for (int i = 0; i < 3; ++i) agent->Update(0.05, With(&none));
  EXPECT_TRUE(Shown(*sticker));
  EXPECT_EQ(emitter.GetParticleCount(), count);
  EXPECT_EQ(emitter.Particles().position, before);
  agent->Trigger("invisible", EmptyTriggerArgs());
  // The trigger hides the nodes at once; no update is needed in between.
  EXPECT_FALSE(Shown(*sticker));
}

TEST_F(Particle3Test, TheOlderFormAnnouncesEachStateChangeOnce) {
  auto sticker = Parsed<particle3>(R"({"name": "single"})");
  EXPECT_EQ(sticker->cur_state3, "invisible");
  EXPECT_EQ(sticker->TestTrigger(), std::nullopt);
  // Two calls to Play make one change of state, so TestTrigger reports "playing" once and then
  // nothing. The starting "invisible" is not announced either, as the check above shows.
  sticker->Play();
  sticker->Play();
  EXPECT_EQ(sticker->TestTrigger(), "playing");
  EXPECT_EQ(sticker->TestTrigger(), std::nullopt);
  sticker->Hide();
  EXPECT_EQ(sticker->TestTrigger(), "invisible");
  EXPECT_FALSE(Shown(*sticker));
  EXPECT_EQ(sticker->getParticleAsset("single"), sticker.get());
  EXPECT_EQ(sticker->getParticleAsset("other"), nullptr);
}

TEST_F(ParticleStickerTest, HeadTargetsBuildTheStickersOfTheirVersion) {
  // The first version is a JSON number and the second a JSON string: the raw literal keeps the
  // quotes around 3.0.
  for (const char* version : {"1", R"("3.0")"}) {
    SCOPED_TRACE(version);
    headtarget target(runtime::Current(), main);
    target.headIndex = 1;
    ASSERT_TRUE(target.ParseConfig(
        Json(std::string(R"({"version": )") + version +
             R"(, "parts3d": {"particleList": [{"name": "single", "positionType": "FACE"}]}})")
            .asTable(),
        parameters));
    ASSERT_EQ(target.assets.size(), 1u);
    // Both versions build one asset, but only the one of version "3.0" can be found by name
    // through getAsset.
    EXPECT_EQ(target.getAsset("single") != nullptr, std::string(version) != "1");
    target.SetShow(true);
    target.ReleaseResource();
  }
}

}  // namespace
}  // namespace glimmora::sticker
