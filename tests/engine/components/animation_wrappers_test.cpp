/*
 * Drives the animation components through hand-run updates and checks the records their wrappers
 * push, above all the isEdge flag that tells a newly entered state from a continued one. The
 * fixtures make a component in a World and take its content path; a test subscribes a Listener to
 * that path and a type, changes the play state, runs world.Frame() and reads the records back by
 * type. A record is missed if listening starts after the frame that pushes it, so subscriptions
 * come first. Bound renders and the Play properties are checked without listeners.
 */
#include <gtest/gtest.h>

#include "blueprint_defined/bluedefined.h"
#include "engine/components/animation_properties.h"
#include "engine/components/event_bookkeeping.h"
#include "engine/layer/tamrixcore_names.h"
#include "listener.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::engine::components {
namespace {
using testing::Field;
using testing::Flag;
using testing::Listener;
using testing::World;
using value::Value;
namespace Event = blueprint_defined::Event;

const Value kPlay{Event::AnimationEvent::Play};
const Value kEnd{Event::AnimationEvent::End};
const Value kStop{Event::AnimationEvent::Stop};

// Keeps the flags in arrival order, so one comparison checks both how many records came and which
// of them were edges.
std::vector<bool> Edges(const std::vector<Value>& records) {
  std::vector<bool> out;
  for (const auto& r : records) out.push_back(Flag(r, "isEdge"));
  return out;
}

class KeyFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    anim = world.Make<AnimationComponent>(CT_ANIMATION);
    // The rate of 10.0 is what puts 1.0 second on frame 10 in FrameTriggers. walk.anim, added
    // first, is current without being selected.
    anim->AddAnimation("walk.anim", 100, 10.0);
    anim->AddAnimation("run.anim", 100, 10.0);
    path = anim->GetContentPath();
  }
  // One update in a given state (the engine's own update is not run, so the clock stays put).
  void Frame(AnimationState state) {
    if (state == AS_PLAYING)
      anim->Play();
    else if (state == AS_STOP)
      anim->Stop();
    else if (state == AS_DONE) {
      // There is no call that sets the done state, so it is reached through the clock: 1000
      // seconds at a rate of 10 runs far past the end, and the update below finds the animation
      // finished.
      anim->Clock().Play();
      anim->Clock().Advance(1000.0);
    }
    world.Frame();
  }
  World world;
  std::shared_ptr<AnimationComponent> anim;
  std::string path;
  Listener listener;
};

TEST_F(KeyFrame, OnlyPlayListenedEdgesOnceAndAgainAfterEnding) {
  listener.Listen(path, kPlay);
  Frame(AS_PLAYING);
  Frame(AS_PLAYING);
  // Nobody listens to Stop, so this update adds no record, yet it ends the play state. The next
  // Play is therefore an edge again, and four updates give three records.
  Frame(AS_STOP);
  Frame(AS_PLAYING);
  EXPECT_EQ(Edges(listener.Of(kPlay)), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(Field(listener.Of(kPlay)[0], "aniName"), Value("walk.anim"));
}

// The hook and its bookkeeping belong to the runtime that installed the wrapper: run by that
// runtime's registry while another runtime is current, it pushes on its own runtime's bus, and only
// a ResetCached in its own runtime forgets its flags.
TEST_F(KeyFrame, TheHookPushesOnTheBusOfItsOwnRuntimeWhileAnotherIsCurrent) {
  runtime::Runtime& first = runtime::Current();
  listener.Listen(path, kPlay);
  anim->Play();
  {
    glimmora::testing::TestRuntime second;  // current from here on
    // The second runtime gets wrappers of its own, so the ResetCached on it below is a real reset
    // that still must not touch the flags kept by the first.
    InstallComponentWrappers(*second);
    Listener elsewhere;
    elsewhere.Listen(path, kPlay);
    // The first registry has to be addressed directly, since runtime::Current() now answers the
    // second one, while the component was enrolled under the first.
    first.Get<HookRegistry>().Update(world.scene, 1.0 / 30.0);
    first.Get<HookRegistry>().Update(world.scene, 1.0 / 30.0);
    ResetCached(*second, *anim);  // the other runtime's bookkeeping: the flags stay
    first.Get<HookRegistry>().Update(world.scene, 1.0 / 30.0);
    EXPECT_TRUE(ResetCached(first, *anim));
    first.Get<HookRegistry>().Update(world.scene, 1.0 / 30.0);
    EXPECT_TRUE(elsewhere.heard.empty()) << "the current runtime's bus hears nothing";
  }
  EXPECT_EQ(Edges(listener.Of(kPlay)), (std::vector<bool>{true, false, false, true}))
      << "its own runtime's listener hears every update; its own reset makes the next one an edge";
}

TEST_F(KeyFrame, ListeningToSeveralStatesKeepsEachStatesEdges) {
  listener.Listen(path, kPlay);
  listener.Listen(path, kEnd);
  listener.Listen(path, kStop);
  Frame(AS_PLAYING);
  Frame(AS_PLAYING);
  Frame(AS_PLAYING);
  Frame(AS_DONE);
  Frame(AS_DONE);
  // Five updates split into three Play and two End records. Each state starts with its own edge,
  // and reaching the end is not reported as a Stop.
  EXPECT_EQ(Edges(listener.Of(kPlay)), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Edges(listener.Of(kEnd)), (std::vector<bool>{true, false}));
  EXPECT_TRUE(listener.Of(kStop).empty());
}

TEST_F(KeyFrame, ANewAnimationNameIsAnEdgeAndAFlaggedOneIsNot) {
  listener.Listen(path, kPlay);
  Frame(AS_PLAYING);
  anim->SetCurrentAnimation("run.anim");
  Frame(AS_PLAYING);
  // walk.anim was flagged by the first update and keeps that flag while run.anim plays, so coming
  // back to it is no edge.
  anim->SetCurrentAnimation("walk.anim");
  Frame(AS_PLAYING);
  EXPECT_EQ(Edges(listener.Of(kPlay)), (std::vector<bool>{true, true, false}));
}

TEST_F(KeyFrame, FrameTriggers) {
  const Value t10{Event::FrameTrigger(10)};
  const Value t20{Event::FrameTrigger(20)};
  listener.Listen(path, t10);
  listener.Listen(path, t20);
  anim->Play();
  auto at = [&](double seconds) {
    // Resetting first makes the argument an absolute time instead of a step: at(2.0) after at(1.0)
    // lands on frame 20, not 30.
    anim->Clock().Reset();
    anim->Clock().Advance(seconds);
    world.Frame();
  };
  at(1.0);  // frame 10
  at(1.0);
  at(2.0);  // frame 20
  // Frame 20 cleared the flag of trigger 10, so this is an edge again. Trigger 10 is hit four
  // times in all: new, repeated, new after frame 20, new after frame 5.
  at(1.0);
  at(0.5);  // frame 5: no trigger of its own, clears the others
  at(1.0);
  EXPECT_EQ(Edges(listener.Of(t10)), (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(Edges(listener.Of(t20)), (std::vector<bool>{true}));
}

TEST_F(KeyFrame, FlagsStayWhileNobodyListensAndResetCachedClearsThem) {
  listener.Listen(path, kPlay);
  Frame(AS_PLAYING);
  listener.Forget();
  // This update pushes nothing, but the play flag from the one before survives it. The next
  // listened update is therefore a continuation, and three updates leave two records.
  Frame(AS_PLAYING);
  listener.Listen(path, kPlay);
  Frame(AS_PLAYING);
  EXPECT_EQ(Edges(listener.Of(kPlay)), (std::vector<bool>{true, false}));
  EXPECT_TRUE(ResetCached(runtime::Current(), *anim));
  Frame(AS_PLAYING);
  EXPECT_EQ(Edges(listener.Of(kPlay)), (std::vector<bool>{true, false, true}));
  anim->Destroy();  // forgets too, then destroys
  EXPECT_TRUE(anim->isDestroyed());
}

class FrameSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    frames = world.Make<FrameAnimationComponent>(CT_FRAME_PLAYER);
    // Play and Stop count entities from 0, so this one is index 0; the property paths in
    // PlayPathsPerEntity count from 1 and call it number 1.
    first = frames->AddAnimationEntity(10, 10.0);
    second = frames->AddAnimationEntity(10, 10.0);
    path = frames->GetContentPath();
  }
  World world;
  std::shared_ptr<FrameAnimationComponent> frames;
  std::shared_ptr<FrameAnimationEntity> first, second;
  std::string path;
  Listener listener;
  const Value play{Event::FrameAnimationEvent::Play};
};

TEST_F(FrameSequence, EachEntityHasItsOwnEdges) {
  listener.Listen(path, play);
  frames->Play(0);
  frames->Play(1);
  world.Frame();
  world.Frame();
  // The first update gives an edge for each of the two entities, the second a continued record for
  // each. Flags shared by the component could not give this pattern.
  EXPECT_EQ(Edges(listener.Of(play)), (std::vector<bool>{true, true, false, false}));
  listener.heard.clear();
  frames->Stop(1);  // the stopped entity no longer makes the playing one an edge every update
  world.Frame();
  world.Frame();
  EXPECT_EQ(Edges(listener.Of(play)), (std::vector<bool>{false, false}));
}

TEST_F(FrameSequence, NothingWhileInactiveInTheHierarchy) {
  listener.Listen(path, play);
  frames->Play(0);
  // The node is switched off, not the component, so the wrapper has to respect the state of the
  // hierarchy above it.
  world.node->SetActive(false);
  world.Frame();
  EXPECT_TRUE(listener.heard.empty());
}

TEST_F(FrameSequence, BoundRendersFollowThePlayStateWithoutListeners) {
  NodePtr shown = world.scene->CreateNode(CT_NODE);
  auto render = std::dynamic_pointer_cast<RenderComponent>(shown->CreateComponent(CT_RENDER));
  ASSERT_TRUE(render);
  // Starts hidden, so the first check can pass only if the update itself turns the render on.
  render->SetActive(false);
  first->BindRenderComponent(render);
  first->autoShowHideRenders = true;
  frames->Play(0);
  world.Frame();
  EXPECT_TRUE(render->Active());
  frames->Stop(0);
  world.Frame();
  EXPECT_FALSE(render->Active());
  frames->Play(0);
  // With the automatic off, a playing entity leaves the render as the earlier stop left it,
  // hidden.
  first->autoShowHideRenders = false;
  world.Frame();
  EXPECT_FALSE(render->Active());
}

TEST_F(KeyFrame, ThePlayProperty) {
  EXPECT_EQ(PlayProperties(*anim), std::vector<std::string>{"Play"});
  EXPECT_EQ(GetPlayProperty(*anim, "Play"), value::Bool(false));
  EXPECT_TRUE(SetPlayProperty(*anim, "Play", value::Bool(true)));
  EXPECT_EQ(GetPlayProperty(*anim, "Play"), value::Bool(true));
  // Moves the clock off zero, so that the check for 0.0 below proves a reset and not just a stop.
  anim->Clock().Advance(0.5);
  EXPECT_TRUE(SetPlayProperty(*anim, "Play", Value()));  // absent stops and resets
  EXPECT_EQ(anim->GetAnimationStatus(), AS_STOP);
  EXPECT_EQ(anim->Clock().Time(), 0.0);
  EXPECT_FALSE(GetPlayProperty(*anim, "Speed").has_value());  // IContent's
  EXPECT_FALSE(SetPlayProperty(*anim, "Speed", value::Bool(true)));
}

// A path holds the entity's number counted from 1, so number 2 is the entity that Play and Stop
// know as index 1.
TEST_F(FrameSequence, PlayPathsPerEntity) {
  EXPECT_EQ(PlayProperties(*frames),
            (std::vector<std::string>{"aniEntityArray=>1=>Play", "aniEntityArray=>2=>Play"}));
  EXPECT_TRUE(SetPlayProperty(*frames, "aniEntityArray=>2=>Play", value::Bool(true)));
  EXPECT_EQ(GetPlayProperty(*frames, "aniEntityArray=>2=>Play"), value::Bool(true));
  EXPECT_EQ(GetPlayProperty(*frames, "aniEntityArray=>1=>Play"), value::Bool(false));
  second->Clock().Advance(0.3);
  EXPECT_TRUE(SetPlayProperty(*frames, "aniEntityArray=>2=>Play",
                              value::Bool(false)));  // Stop, then Reset, of index 1
  EXPECT_EQ(second->GetAnimationStatus(), AS_STOP);
  EXPECT_EQ(second->Clock().Time(), 0.0);
  EXPECT_EQ(GetPlayProperty(*frames, "aniEntityArray=>9=>Play"),
            value::Bool(false));  // names no entity: harmless
  // A number without an entity still forms a valid play path: reading gives false and writing is
  // accepted. A name such as Speed is no play path at all and reads as no value.
  EXPECT_TRUE(SetPlayProperty(*frames, "aniEntityArray=>9=>Play", value::Bool(true)));
  EXPECT_FALSE(GetPlayProperty(*frames, "Speed").has_value());
  frames->Play(0);
  first->Clock().Advance(0.3);
  // Called while entity 0 is playing and 0.3 seconds in; it has to bring that entity's clock back
  // to the start.
  CutterActvieContent(*frames);
  EXPECT_EQ(first->Clock().Time(), 0.0);
}

}  // namespace
}  // namespace glimmora::engine::components
