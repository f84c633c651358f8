/*
 * Drives components through awake, start, update and destroy, first by direct calls and then
 * through the scene's start and update steps. A recording component keeps the calls it receives in
 * order, so whole sequences can be compared. The animation tests add a clip, play it, pass in
 * elapsed seconds and read back the state and frame. Time is handed in by the tests rather than
 * taken from a clock, which makes the expected frames exact.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine_fixture.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::tamrixcore {
namespace {

using Lifecycle = EngineTest;

// Records the lifecycle calls it receives.
class Probe : public IComponent {
 public:
  using IComponent::IComponent;
  // Kept in the order received, so a repeated or misplaced call shows up as a different list.
  std::vector<std::string> calls;

 protected:
  void OnAwake() override { calls.push_back("Awake"); }
  void OnStart() override { calls.push_back("Start"); }
  void OnUpdate(double) override { calls.push_back("Update"); }
  void OnLateUpdate(double) override { calls.push_back("LateUpdate"); }
  void OnDestroy() override { calls.push_back("Destroy"); }
};

TEST_F(Lifecycle, ComponentsWakeOnceStartOnceAndStopWithTheirHierarchy) {
  ScenePtr scene = scenes.CreateScene("life");
  NodePtr node = scene->CreateNode(CT_NODE, /*deactive=*/true);
  // The probe is built directly on a deactive node, not created through it, so the test makes the
  // lifecycle calls itself. Its Update is recorded although the node is deactive.
  Probe probe(CT_SCRIPT, node);
  probe.Awake();
  probe.Start();
  probe.Start();
  probe.Update(0.1);
  probe.Destroy();
  probe.Destroy();
  probe.Update(0.1);
  // The second Start, the second Destroy and the Update after Destroy leave no trace.
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"Awake", "Start", "Update", "Destroy"}));
}

TEST_F(Lifecycle, TheSceneStepsOnlyActiveComponentsAndWakesThemWhenTheirNodeActivates) {
  ScenePtr scene = scenes.CreateScene("steps");
  NodePtr node = scene->CreateNode(CT_NODE, /*deactive=*/true);
  auto animation = std::static_pointer_cast<AnimationComponent>(node->CreateComponent(CT_ANIMATION));
  EXPECT_FALSE(animation->isAwake());
  animation->AddAnimation("wave.anim", 10, 10.0);
  // Playing a component that is still asleep is remembered: once the node is active, the clock
  // moves without another Play.
  animation->Play();
  scene->OnStart();
  scene->OnUpdate(0.5);
  EXPECT_FALSE(animation->isStarted());
  EXPECT_DOUBLE_EQ(animation->Clock().Time(), 0.0);  // an inactive node is not updated

  // Activating the node wakes the component at once, but starting it waits for the scene's next
  // start step.
  node->SetActive(true);
  EXPECT_TRUE(animation->isAwake());
  scene->OnStart();
  EXPECT_TRUE(animation->isStarted());
  scene->OnUpdate(0.5);
  EXPECT_DOUBLE_EQ(animation->Clock().Time(), 0.5);
  // The component's own switch is enough to hold its clock, even while its node stays active.
  animation->SetActive(false);
  scene->OnUpdate(0.2);
  EXPECT_DOUBLE_EQ(animation->Clock().Time(), 0.5);
}

// The start step runs every frame; once everything has started it must still start what comes
// later: a new component, one made while another starts, one whose node is activated.
TEST_F(Lifecycle, TheStartStepStartsWhatComesAfterEverythingStarted) {
  ScenePtr scene = scenes.CreateScene("starts");
  // The factory passed to CreateComponentOf builds a Probe whatever the type says, which is what
  // makes the static cast valid. The type is captured by value.
  auto probeOn = [](const NodePtr& node, ComponentType type) {
    return std::static_pointer_cast<Probe>(node->CreateComponentOf(
        type, [type](const NodePtr& host) { return std::make_shared<Probe>(type, host); }));
  };
  NodePtr a = scene->CreateNode(CT_NODE);
  auto first = probeOn(a, CT_SCRIPT);
  scene->OnStart();
  scene->OnStart();
  EXPECT_EQ(first->calls, (std::vector<std::string>{"Awake", "Start"}));

  auto second = probeOn(scene->CreateNode(CT_NODE), CT_SCRIPT);
  scene->OnStart();
  EXPECT_TRUE(second->isStarted()) << "made after everything had started";

  NodePtr later = scene->CreateNode(CT_NODE, /*deactive=*/true);
  auto sleeper = probeOn(later, CT_SCRIPT);
  scene->OnStart();
  EXPECT_FALSE(sleeper->isStarted());
  later->SetActive(true);
  scene->OnStart();
  EXPECT_TRUE(sleeper->isStarted()) << "its node activated after everything had started";

  // A component made while the step runs takes part from the next step on.
  class Maker : public Probe {
   public:
    using Probe::Probe;
    // Must be set before the scene's next start step, because OnStart calls it unchecked and an
    // empty std::function throws.
    std::function<void()> onStart;

   protected:
    void OnStart() override { onStart(); }
  };
  // The type differs from that of the probe already on this node, so the two sit side by side.
  auto maker = std::static_pointer_cast<Maker>(a->CreateComponentOf(
      CT_BLUEPRINT, [](const NodePtr& host) { return std::make_shared<Maker>(CT_BLUEPRINT, host); }));
  std::shared_ptr<Probe> made;
  // This adds a node and a component to the scene while its start step is running, so the step has
  // to cope with the scene growing under it.
  maker->onStart = [&] { made = probeOn(scene->CreateNode(CT_NODE), CT_SCRIPT); };
  scene->OnStart();
  ASSERT_TRUE(made && maker->isStarted());
  EXPECT_FALSE(made->isStarted());
  scene->OnStart();
  EXPECT_TRUE(made->isStarted());
  // Five further start steps have run since the last look at this probe, and it was still started
  // only once.
  EXPECT_EQ(first->calls, (std::vector<std::string>{"Awake", "Start"}));
}

TEST_F(Lifecycle, ActiveScriptComponentsAreListedInTreeOrder) {
  ScenePtr scene = scenes.CreateScene("scripts");
  NodePtr a = scene->CreateNode(CT_NODE), b = scene->CreateNode(CT_NODE), off = scene->CreateNode(CT_NODE);
  auto sa = std::static_pointer_cast<ScriptComponent>(a->CreateComponent(CT_SCRIPT));
  auto sb = std::static_pointer_cast<ScriptComponent>(b->CreateComponent(CT_SCRIPT));
  // Two things must stay out of the list: the script component on the node switched off, and the
  // blueprint component on b, which is of another type.
  off->CreateComponent(CT_SCRIPT);
  off->SetActive(false);
  b->CreateComponent(CT_BLUEPRINT);
  sa->AddInstance("scrs:behavior/follow.lua", value::Value("instance"));
  EXPECT_EQ(scene->GetActivedScriptComponents(), (std::vector<std::shared_ptr<ScriptComponent>>{sa, sb}));
  // Instances are kept in a table keyed by the script's path.
  EXPECT_EQ(*sa->Instances()->rawget("scrs:behavior/follow.lua").asString(), "instance");
  // The scale is 1 until set, so the step comes back unchanged; at 2 it doubles, 0.03 to 0.06.
  EXPECT_DOUBLE_EQ(scene->GetUpdateTime(0.03), 0.03);
  scene->SetTimeScale(2.0);
  EXPECT_DOUBLE_EQ(scene->GetUpdateTime(0.03), 0.06);
}

TEST_F(Lifecycle, AnimationStatesAdvanceWithTimeAndEndDoneOrLoop) {
  struct Case {
    const char* name;
    bool loop;
    std::vector<double> steps;
    AnimationState state;
    std::int64_t frame;
  };
  // The clip lasts one second with frames 0 to 9. At 0.25 s frame 2 shows; 1.1 s is past the end
  // and holds frame 9; looping, 1.2 s wraps to 0.2 s, frame 2. Reaching the duration exactly
  // already counts as done.
  const Case cases[] = {
      {"part way", false, {0.25}, AS_PLAYING, 2},
      {"to the end", false, {0.5, 0.6}, AS_DONE, 9},
      {"loop wraps", true, {0.5, 0.7}, AS_PLAYING, 2},
      {"exactly the duration", false, {1.0}, AS_DONE, 9},
  };
  ScenePtr scene = scenes.CreateScene("animation");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NodePtr node = scene->CreateNode(CT_NODE);
    auto animation = std::static_pointer_cast<AnimationComponent>(node->CreateComponent(CT_ANIMATION));
    animation->AddAnimation("clip", 10, 10.0);  // one second
    animation->Clock().Loop = c.loop;
    EXPECT_EQ(animation->GetAnimationStatus(), AS_STOP);
    animation->Play();
    EXPECT_EQ(animation->GetAnimationStatus(), AS_PLAYING);
    // Animations from earlier cases are still in the scene and advance too, but each case reads
    // only its own.
    for (double t : c.steps) scene->OnUpdate(t);
    EXPECT_EQ(animation->GetAnimationStatus(), c.state);
    EXPECT_EQ(animation->GetCurrentFrameID(), c.frame);
    EXPECT_EQ(animation->GetCurrentAnimationName(), "clip");
  }
}

TEST_F(Lifecycle, AnAnimationPlaysInsideItsInterval) {
  // Both ends are frame numbers and the last frame plays in full, so 2 to 5 runs from 0.2 s to 0.6
  // s. A step of 0.45 s reaches 0.65 s: done on frame 5, or, looping over 0.4 s, back at 0.25 s on
  // frame 2. An end of 4.5 stops at 0.55 s, so 0.52 s still plays and 0.56 s is done, both on
  // frame 4.
  struct Case {
    const char* name;
    double from, to;
    bool loop;
    std::vector<double> steps;
    AnimationState state;
    std::int64_t frame;
  };
  // One clip of 10 frames at 10 frames a second: frame n shows from n / 10 s to (n + 1) / 10 s.
  const Case cases[] = {
      {"starts at the interval", 2, 5, false, {}, AS_PLAYING, 2},
      {"part way", 2, 5, false, {0.15}, AS_PLAYING, 3},
      {"ends on the last frame of the interval", 2, 5, false, {0.45}, AS_DONE, 5},
      {"loops inside the interval", 2, 5, true, {0.45}, AS_PLAYING, 2},
      {"clamped into the clip", -5, 1000, false, {0.95}, AS_PLAYING, 9},
      {"a half frame end", 0, 4.5, false, {0.52}, AS_PLAYING, 4},
      {"past a half frame end", 0, 4.5, false, {0.56}, AS_DONE, 4},
  };
  ScenePtr scene = scenes.CreateScene("interval");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto animation = std::static_pointer_cast<AnimationComponent>(
        scene->CreateNode(CT_NODE)->CreateComponent(CT_ANIMATION));
    animation->AddAnimation("clip", 10, 10.0);
    // Until one is set, the interval is the whole clip, given as first and last frame.
    EXPECT_EQ(animation->GetAnimationInterval(), (std::pair<double, double>{0, 9}));
    ASSERT_TRUE(animation->SetAnimationInterval(c.from, c.to));
    animation->SetLoop(c.loop);
    animation->Play();
    // The component is updated directly, so the scene's start and update steps play no part here.
    for (double t : c.steps) animation->Update(t);
    EXPECT_EQ(animation->GetAnimationStatus(), c.state);
    EXPECT_EQ(animation->GetCurrentFrameID(), c.frame);
  }
}

TEST_F(Lifecycle, IntervalsRefuseReversedPairsAndResetGoesToAFrameInside) {
  ScenePtr scene = scenes.CreateScene("interval");
  auto animation =
      std::static_pointer_cast<AnimationComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_ANIMATION));
  EXPECT_FALSE(animation->SetAnimationInterval(0, 1));  // no clip yet
  animation->AddAnimation("clip", 60, 30.0);
  // The clip's last frame is 59, so the end of 60 is pulled back to it, whereas a reversed pair is
  // refused and leaves the interval as it was.
  ASSERT_TRUE(animation->SetAnimationInterval(30, 60));
  EXPECT_EQ(animation->GetAnimationInterval(), (std::pair<double, double>{30, 59}));
  EXPECT_FALSE(animation->SetAnimationInterval(10, 5));
  EXPECT_EQ(animation->GetAnimationInterval(), (std::pair<double, double>{30, 59}));
  EXPECT_EQ(animation->GetCurrentFrameID(), 30);  // the play position moved into the interval
  animation->Reset(40.0);
  EXPECT_EQ(animation->GetCurrentFrameID(), 40);
  // Frame 3 lies before the interval, so the reset lands on its first frame, 30.
  animation->Reset(3.0);
  EXPECT_EQ(animation->GetCurrentFrameID(), 30);
  // The play position stays at the start and is only read from the other end, so frame 30 becomes
  // 59 without any time passing.
  animation->Clock().Direction = PT_BACKWARD;
  EXPECT_EQ(animation->GetCurrentFrameID(), 59);
  animation->Clock().Direction = PT_FORWARD;
  animation->Play();
  // Thirty frames at 30 a second last one second, so this step runs well past the end.
  animation->Update(2.0);
  EXPECT_EQ(animation->GetAnimationStatus(), AS_DONE);
  animation->Play();  // starts again from the interval's first frame
  EXPECT_EQ(animation->GetCurrentFrameID(), 30);
  animation->Reset();
  EXPECT_EQ(animation->GetCurrentFrameID(), 30);
}

TEST_F(Lifecycle, StopResetAndReplay) {
  ScenePtr scene = scenes.CreateScene("animation");
  auto animation =
      std::static_pointer_cast<AnimationComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_ANIMATION));
  animation->Play();
  // Playing without a clip sets an error state, and adding a clip and playing again recovers from
  // it.
  EXPECT_EQ(animation->GetAnimationStatus(), AS_ERROR);  // nothing to play
  animation->AddAnimation("clip", 4, 4.0);
  animation->Play();
  scene->OnUpdate(2.0);
  EXPECT_EQ(animation->GetAnimationStatus(), AS_DONE);
  animation->Play();  // a finished animation starts again
  EXPECT_EQ(animation->GetCurrentFrameID(), 0);
  scene->OnUpdate(0.5);
  animation->Stop();
  EXPECT_EQ(animation->GetAnimationStatus(), AS_STOP);
  // Frame 2 was reached after 0.5 s at 4 frames a second. Once stopped, the clock ignores this
  // further half second and the frame stays.
  scene->OnUpdate(0.5);
  EXPECT_EQ(animation->GetCurrentFrameID(), 2);
  animation->Reset();
  EXPECT_EQ(animation->GetCurrentFrameID(), 0);
  animation->Clock().Direction = PT_BACKWARD;
  EXPECT_EQ(animation->GetCurrentFrameID(), 3);
  animation->AutoPlay = true;
  // AutoPlay takes effect when the resource is created, with no call to Play.
  animation->CreateResource();
  EXPECT_EQ(animation->GetAnimationStatus(), AS_PLAYING);
}

TEST_F(Lifecycle, FrameAnimationEntitiesPlayOnTheirOwn) {
  ScenePtr scene = scenes.CreateScene("frames");
  NodePtr node = scene->CreateNode(CT_NODE);
  auto player = std::static_pointer_cast<FrameAnimationComponent>(node->CreateComponent(CT_FRAME_PLAYER));
  // Five frames at 10 a second last 0.5 s, so the 0.6 s step finishes the first entity while the
  // looping second one plays on.
  auto first = player->AddAnimationEntity(5, 10.0);
  auto second = player->AddAnimationEntity(5, 10.0);
  second->Clock().Loop = true;
  auto render = std::static_pointer_cast<RenderComponent>(node->CreateComponent(CT_RENDER));
  first->BindRenderComponent(render);
  EXPECT_EQ(first->GetBindRenderComponentNum(), 1u);
  EXPECT_EQ(first->GetBindRenderComponent(0), render);
  EXPECT_EQ(first->GetBindRenderComponent(1), nullptr);

  EXPECT_TRUE(player->Play(0));
  EXPECT_TRUE(player->Play(1));
  // Entities are numbered from 0 in the order added, so 2 is just past the end and is refused.
  EXPECT_FALSE(player->Play(2));
  scene->OnUpdate(0.6);
  EXPECT_EQ(first->GetAnimationStatus(), AS_DONE);
  EXPECT_EQ(second->GetAnimationStatus(), AS_PLAYING);
  EXPECT_TRUE(player->Stop(1));
  EXPECT_EQ(second->GetAnimationStatus(), AS_STOP);
  player->Reset();
  EXPECT_EQ(first->GetCurrentFrameID(), 0);
  value::TablePtr list = player->aniEntityArray().asTable();
  EXPECT_EQ(list->length(), 2);
  // The table counts from 1, unlike Play and Stop, so entry 1 is the entity that Play(0) starts.
  EXPECT_EQ(list->rawget(1).asHandle(), first);
  EXPECT_TRUE(player->isActiveHierarchy());
  // Deleting the node ends the entity's use as a script value: the test's own pointer still holds
  // the object, yet a Value made from it is nil.
  scene->DeleteNode(node);
  EXPECT_TRUE(value::Value(first).isNil());
}

}  // namespace
}  // namespace glimmora::tamrixcore
