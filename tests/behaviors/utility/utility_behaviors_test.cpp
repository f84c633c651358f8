// The utility behaviours (delayed autoplay, clone settings, hiding, material switch, UV move, the
// fluid mover) and the test behaviours (the logging placeholder, the friction mover, the member
// showcase), each on nodes of a scene of its own, with the core timer's clock moved by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "behaviors/placeholders/test_behaviors.h"
#include "behaviors/tressel3/fluid_particle_control.h"
#include "behaviors/utility/animation_autoplay.h"
#include "behaviors/utility/clone_behavior.h"
#include "behaviors/utility/hide_behaviors.h"
#include "behaviors/utility/material_switch_behavior.h"
#include "behaviors/utility/uvmove_behavior.h"
#include "bundle_loading/bundle_loader.h"
#include "core/behavior/behavior_loader.h"
#include "core/bundle/bundle_system.h"
#include "core/global_flags.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/editor/inspector.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/fluid_component.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"

namespace glimmora::behaviors {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;
using tamrixcore::NodePtr;

// The material Render gives a node unless told otherwise. The switch tests move nodes from this
// one to kFlat, so the two paths must stay different for MatchesPath(kFlat) to prove a switch.
constexpr const char* kBlit = "comm:documents/material/imageblit.material";
constexpr const char* kFlat = "comm:documents/material/flatcolor.material";

// Fixture shared by the tests here. It gives each test an empty scene, a clock read from the
// member now, and helpers that build nodes and drive a behaviour through awake and its frames.
// Nothing advances by itself: a behaviour runs only when a test calls Update, directly or through
// Frames.
class Behaviours : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Engine().GetSceneManager().CreateScene("utility");
    // The timer system belongs to the runtime, not to the fixture, and the lambda holds this.
    // TearDown therefore has to replace the clock before the fixture dies, or the timer would read
    // now from a destroyed object.
    runtime::Current().Get<corelib::ITimerSystem>().SetClock([this] { return now; });
  }
  void TearDown() override {
    runtime::Current().Get<corelib::ITimerSystem>().SetClock({});
    // The hierarchy test sets the editor flag and leaves it set after its last round. Putting the
    // absent value back here keeps editor mode from leaking into the next test, even when a test
    // ends early on a failed ASSERT.
    core::SetFlag(core::kEditorFlag, value::Value());
    Engine().GetSceneManager().DeleteScene(scene);
  }
  static tamrixcore::Engine& Engine() { return runtime::Current().Get<tamrixcore::Engine>(); }

  // Makes a named node with a transform under parent, or directly under the scene root when parent
  // is null. The transform is needed by the tests that read GetLocalPosition or hand the component
  // to a mover.
  NodePtr Node(const NodePtr& parent, const std::string& name) {
    NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    (parent ? parent : scene->GetRootNode())->AttachNode(node);
    node->CreateComponent(tamrixcore::CT_TRANSFORM);
    return node;
  }
  // Adds a render component with one material and a quad as its mesh. Both metadata entries are
  // pushed before CreateResource so that they are in place when it runs.
  std::shared_ptr<tamrixcore::RenderComponent> Render(const NodePtr& node, const char* material = kBlit) {
    auto render =
        std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
    render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(material));
    render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad());
    render->CreateResource();
    return render;
  }
  // Attaches a behaviour by hand: the node is stored under the key Node first, then Awake runs.
  // The order matters because some behaviours act on their node during Awake, such as the editor
  // hiding and the UV move. Start is not reached here; it comes with the first Update.
  template <class B>
  std::shared_ptr<B> On(const NodePtr& node, std::shared_ptr<B> behaviour) {
    behaviour->rawset("Node", value::Value(node));
    behaviour->Awake();
    return behaviour;
  }
  // Frames of `dt` seconds: the clock moves, then the behaviour updates.
  template <class B>
  void Frames(B& behaviour, int count, double dt) {
    for (int i = 0; i < count; ++i) {
      // The clock moves before Update, so a behaviour that reads the timer sees the time at the
      // end of the frame. With dt 0.25 the first Update runs at 100.25, not at 100.
      now += dt;
      behaviour.Update(dt);
    }
  }

  tamrixcore::ScenePtr scene;
  // Starts well away from zero so that a behaviour which took the absolute time for the time since
  // its start would be caught: 100 is already past the 2 s delay used below.
  double now = 100;
};

// ---------------------------------------------------------------- Animation_AutoPlay

TEST_F(Behaviours, AutoPlayStopsTheComponentsEveryFrameUntilTheDelayHasPassedThenPlaysThemOnce) {
  NodePtr node = Node(nullptr, "animated");
  auto animation = std::static_pointer_cast<tamrixcore::AnimationComponent>(
      node->CreateComponent(tamrixcore::CT_ANIMATION));
  animation->AddAnimation("spin", 30, 30);
  auto particle =
      std::static_pointer_cast<tamrixcore::ParticleComponent>(node->CreateComponent(tamrixcore::CT_PARTICLE));
  auto player = std::static_pointer_cast<tamrixcore::FrameAnimationComponent>(
      node->CreateComponent(tamrixcore::CT_FRAME_PLAYER));
  auto sequence = player->AddAnimationEntity(4, 10);
  sequence->Clock().Loop = true;
  // All three components are set running before the behaviour exists, so a later stopped state can
  // only come from the behaviour and not from components that were never played.
  animation->Play();
  particle->Play();
  player->Play(0);
  auto autoplay = On(node, utility::AnimationAutoPlay::Make(glimmora::testing::Classes()));
  autoplay->SetDelay(2);  // before start: nothing collected yet, the next frame turns to STOP
  EXPECT_EQ(autoplay->GetState(), utility::AnimationAutoPlay::State::RESET);
  EXPECT_TRUE(particle->isPlaying()) << "the reset before start touches no component";

  // Frame 1 starts the behaviour (the clock at 100.25) and turns RESET to STOP; from frame 2 the
  // components are stopped in every frame until more than 2 s have passed (frame 10, 2.25 s).
  for (int frame = 1; frame <= 14; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    Frames(*autoplay, 1, 0.25);
    const auto& calls = animation->RecentCalls();
    // Frame 1 only starts the behaviour and turns its state, so nothing is promised about the
    // components yet.
    if (frame == 1) continue;
    // Time is counted from the start in frame 1, hence frame - 1. Frame 9 gives 0.25 * 8 = 2.0,
    // which still waits because the delay must be exceeded; frame 10 gives 2.25 and plays. A step
    // of 0.25 is exact in binary, so the comparison at 2.0 does not wobble.
    const bool waiting = 0.25 * (frame - 1) <= 2.0;
    EXPECT_EQ(animation->GetAnimationStatus(), waiting ? tamrixcore::AS_STOP : tamrixcore::AS_PLAYING);
    EXPECT_EQ(particle->isPlaying(), !waiting);
    EXPECT_EQ(sequence->GetAnimationStatus() == tamrixcore::AS_PLAYING, !waiting);
    if (frame > 2 && waiting) {
      EXPECT_EQ(calls.back(), "Stop") << "stopped again in every frame";
    }
  }
  const auto& calls = animation->RecentCalls();
  // The single Play counted is also the last entry, after the Stops, so it is the one made by the
  // behaviour. The test's own Play from before the loop is no longer in the list by then. Frames
  // 11 to 14 would add further entries if the behaviour played again each frame.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Play"), 1) << "played once, then left to run";
  EXPECT_EQ(calls.back(), "Play");
  EXPECT_EQ(autoplay->GetState(), utility::AnimationAutoPlay::State::PLAY);
}

TEST_F(Behaviours, AutoPlayDelayIsClampedHoweverItIsSet) {
  struct Case {
    double given, stored;
  };
  editor::Inspector inspector;
  // The range is 0 to 3600: 4000 comes down to 3600 and -3 up to 0, while 12.5 and the upper bound
  // itself pass unchanged.
  for (const Case c : {Case{4000, 3600}, Case{-3, 0}, Case{12.5, 12.5}, Case{3600, 3600}}) {
    SCOPED_TRACE(c.given);
    auto viaSetter = utility::AnimationAutoPlay::Make(glimmora::testing::Classes());
    viaSetter->SetDelay(c.given);
    EXPECT_EQ(viaSetter->GetDelay(), c.stored);
    auto viaInspector = utility::AnimationAutoPlay::Make(glimmora::testing::Classes());
    // Pick sets the member by its name, as an edit in the inspector would. It must end in the same
    // clamp and the same reset as the direct setter, so both ways are held to one expected value.
    ASSERT_TRUE(inspector.Pick(value::Value(std::static_pointer_cast<value::Table>(viaInspector)), "Delay",
                               value::Num(c.given)));
    EXPECT_EQ(viaInspector->GetDelay(), c.stored);
    EXPECT_EQ(viaInspector->GetState(), utility::AnimationAutoPlay::State::RESET);
  }
}

TEST_F(Behaviours, AutoPlayWithoutComponentsOrWithReleasedOnesDoesNothing) {
  auto bare = On(Node(nullptr, "bare"), utility::AnimationAutoPlay::Make(glimmora::testing::Classes()));
  // No delay is set, so the default has to run out within the 2.0 s that frames 2 to 5 add after
  // the starting frame. The state still has to reach PLAY although there is no component to play.
  Frames(*bare, 5, 0.5);
  EXPECT_EQ(bare->GetState(), utility::AnimationAutoPlay::State::PLAY);

  NodePtr node = Node(nullptr, "released");
  auto particle =
      std::static_pointer_cast<tamrixcore::ParticleComponent>(node->CreateComponent(tamrixcore::CT_PARTICLE));
  auto autoplay = On(node, utility::AnimationAutoPlay::Make(glimmora::testing::Classes()));
  // A step of zero runs the start, and with it the collecting of components, without using up any
  // of the delay.
  Frames(*autoplay, 1, 0.0);  // start: collected
  node->DeleteComponent(tamrixcore::CT_PARTICLE);
  Frames(*autoplay, 4, 0.5);
  // After start a reset would act on the collected components, unlike the one before start in the
  // first test. The local pointer keeps the deleted particle component alive, so its reset counter
  // can still be read.
  autoplay->SetDelay(1);
  EXPECT_EQ(particle->Resets(), 0) << "a released component is left alone";
}

// ---------------------------------------------------------------- CloneBehavior

TEST_F(Behaviours, CloneBehaviorKeepsItsSettingsAndRunsOneSerialisationPassAtStart) {
  NodePtr node = Node(nullptr, "cloned");
  Node(node, "child");
  auto clone = utility::CloneBehavior::Make(glimmora::testing::Classes());
  const value::Value object(std::static_pointer_cast<value::Table>(clone));
  // Both flags are on by default, read straight from the behaviour's table before anything has
  // run.
  EXPECT_EQ(clone->rawget("applyMale"), value::Bool(true));
  EXPECT_EQ(clone->rawget("applyFemale"), value::Bool(true));
  editor::Inspector inspector;
  EXPECT_EQ(inspector.AddElement(object, "trackPersonIDList"), value::Int(1)) << "a new element is person 1";
  const value::Table* persons = clone->rawget("trackPersonIDList").tablePointer();
  // Guards the lookup below, as tablePointer gives null when the member is not a table. Indices
  // start at 1, so the first added element is found under 1.
  ASSERT_TRUE(persons);
  EXPECT_EQ(persons->rawget(value::Int(1)), value::Int(1));
  On(node, clone);
  const std::size_t children = node->GetChildrens().size();
  Frames(*clone, 3, 0.1);
  // Three frames but one pass: the pass belongs to the start, which happens only in the first
  // Update. The child count, taken after awake, must not change over those frames.
  EXPECT_EQ(clone->Passes(), 1);
  EXPECT_EQ(node->GetChildrens().size(), children) << "no clone is made";
}

// ---------------------------------------------------------------- hiding

TEST_F(Behaviours, HideOnAwakeSwitchesTheRenderOffAtStart) {
  NodePtr node = Node(nullptr, "hidden");
  auto render = Render(node);
  auto hide = On(node, utility::HideOnAwake::Make(glimmora::testing::Classes()));
  // Despite the name, awake leaves the render on; it goes off with the first Update.
  EXPECT_TRUE(render->Active()) << "not at awake";
  Frames(*hide, 1, 0.1);
  EXPECT_FALSE(render->Active());

  LogCapture log;
  auto bare = On(Node(nullptr, "bare"), utility::HideOnAwake::Make(glimmora::testing::Classes()));
  Frames(*bare, 2, 0.1);
  // Two frames give one message because the check is made at start and not repeated. The spelling
  // is that of the logged text and has to match it exactly.
  EXPECT_EQ(log.Count("WE HAVE NO RENDER COMPOENENT!"), 1u);
}

TEST_F(Behaviours, HideHierarchyOnAwakeOnlyInTheEditor) {
  for (const bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "editor" : "runtime");
    // The flag has to be set before On, since the behaviour decides during Awake and no frame is
    // run in this test. The runtime case uses an absent value, not false.
    core::SetFlag(core::kEditorFlag, editing ? value::Bool(true) : value::Value());
    NodePtr node = Node(nullptr, "listed");
    On(node, utility::HideHierarchyOnAwake::Make(glimmora::testing::Classes()));
    EXPECT_EQ(node->GetEditorUIType(), editing ? tamrixcore::UNVISUAL : tamrixcore::VISUAL);
  }
}

// ---------------------------------------------------------------- MaterialSwitchBehavior

TEST_F(Behaviours, MaterialSwitchReachesTheDescendantsPastANodeWithoutRender) {
  // The tree is top, then bare, then grandchild and second. Only bare gets no render, so a walk
  // that gave up at a node without one would never reach the two leaves.
  NodePtr top = Node(nullptr, "top");
  NodePtr bare = Node(top, "bare");
  NodePtr grandchild = Node(bare, "grandchild");
  NodePtr second = Node(bare, "second");
  for (const NodePtr& n : {top, grandchild, second}) Render(n);
  auto sw = utility::MaterialSwitchBehavior::Make(glimmora::testing::Classes());
  // Path and recursion are set before the first frame, because the switch is done by the time that
  // frame ends and the test runs no other.
  sw->SetMatpath(value::Value(kFlat));
  sw->rawset("needRecursive", value::Bool(true));
  LogCapture log;
  On(top, sw);
  Frames(*sw, 1, 0.1);
  ASSERT_TRUE(sw->Material());
  for (const NodePtr& n : {top, grandchild, second}) {
    SCOPED_TRACE(n->GetName());
    // Compares pointers: the three renders must hold the very material object the behaviour holds,
    // not separate copies loaded from the same path.
    EXPECT_EQ(n->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER)->GetMaterial(1),
              sw->Material())
        << "one shared material";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "SWITCH NODE MAT " + n->GetName()));
  }
  // The only node in the walk without a render is bare, so one message also shows that it was
  // visited exactly once.
  EXPECT_EQ(log.Count("WE HAVE NO render COMPOENENT!"), 1u);
  EXPECT_TRUE(sw->Material()->MatchesPath(kFlat));
}

TEST_F(Behaviours, MaterialSwitchWithoutRecursionOrPathOrReadableMaterial) {
  // One way of configuring the switch and what it may change. A null logged means the log is not
  // checked for that case.
  struct Case {
    const char* name;
    const char* path;
    bool recursive;
    bool topSwitched, childSwitched;
    const char* logged;
  };
  // The two failing cases ask for recursion on purpose: if the switch went ahead anyway, both the
  // top and the child would change. The first case turns recursion off, so only the top may
  // change.
  const Case cases[] = {
      {"only the node", kFlat, false, true, false, "SWITCH NODE MAT top"},
      {"empty path", "", true, false, false, nullptr},
      {"no such material", "comm:documents/material/none_such.mat", true, false, false,
       "comm:documents/material/none_such.mat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NodePtr top = Node(nullptr, "top");
    NodePtr child = Node(top, "child");
    auto topRender = Render(top), childRender = Render(child);
    // The materials from before the switch are kept for both nodes, so that the checks below
    // compare each render with its own earlier material.
    const tamrixcore::MaterialPtr topBefore = topRender->GetMaterial(1),
                                  childBefore = childRender->GetMaterial(1);
    auto sw = utility::MaterialSwitchBehavior::Make(glimmora::testing::Classes());
    sw->SetMatpath(value::Value(c.path));
    sw->rawset("needRecursive", value::Bool(c.recursive));
    LogCapture log;
    On(top, sw);
    Frames(*sw, 1, 0.1);
    EXPECT_EQ(topRender->GetMaterial(1) != topBefore, c.topSwitched);
    EXPECT_EQ(childRender->GetMaterial(1) != childBefore, c.childSwitched);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
    // Each case builds a new pair with the same names, so the old top is released before the next
    // round.
    top->Release();
  }
}

// ---------------------------------------------------------------- UvMoveBehavior

TEST_F(Behaviours, UvMoveFeedsTheRunningTime) {
  NodePtr node = Node(nullptr, "scrolled");
  auto render = Render(node);
  auto uv = On(node, utility::UvMoveBehavior::Make(glimmora::testing::Classes()));
  // Reads the elapsed time back from the render's material parameter. It gives -1 when the
  // parameter does not hold a vector1, so the 0.0 expected right after awake means a zero was
  // really written and cannot be mistaken for a value that is missing.
  const auto elapsed = [&] {
    const value::Value held =
        render->GetParameter(Engine().GetMaterialSystem().GetParameterSlot(utility::kElapsedTime));
    const maths::vector1* v = held.as<maths::vector1>();
    return v ? static_cast<double>(v->x) : -1.0;
  };
  EXPECT_EQ(elapsed(), 0.0);
  // The time is the sum of the frame steps, the first frame included: 4 * 0.25 = 1.0, and two more
  // frames of 0.5 bring it to 2.0. The change of step shows that frames are not simply counted.
  Frames(*uv, 4, 0.25);
  EXPECT_NEAR(elapsed(), 1.0, 1e-6);
  Frames(*uv, 2, 0.5);
  EXPECT_NEAR(elapsed(), 2.0, 1e-6);
}

TEST_F(Behaviours, UvMoveWithoutRenderLogsOnceAtAwake) {
  LogCapture log;
  auto uv = On(Node(nullptr, "bare"), utility::UvMoveBehavior::Make(glimmora::testing::Classes()));
  Frames(*uv, 5, 0.1);
  // The message comes from awake; a behaviour that found no render then stays silent in the five
  // frames after it. The second half is the opposite case, where the render is there at awake and
  // lost later.
  EXPECT_EQ(log.Count("[UvMoveBehavior]: Can not find render component."), 1u);

  NodePtr node = Node(nullptr, "losing");
  Render(node);
  auto losing = On(node, utility::UvMoveBehavior::Make(glimmora::testing::Classes()));
  // Empties the capture so that the count of 2 below covers only the two frames after the render
  // is deleted.
  log.Clear();
  node->DeleteComponent(tamrixcore::CT_RENDER);
  Frames(*losing, 2, 0.1);
  EXPECT_EQ(log.Count("[UvMoveBehavior]: Can not find render component."), 2u)
      << "a render gone later, per frame";
}

// ---------------------------------------------------------------- FluidParticleControl

TEST_F(Behaviours, FluidMoverTurnsInTheFirstFramePastTheBound) {
  NodePtr node = Node(nullptr, "fluid");
  auto* transform = node->GetTransform();
  auto mover = On(node, tressel3::FluidParticleControl::Make(glimmora::testing::Classes()));
  // The default speed is negative, which is why the first move goes towards -x.
  EXPECT_EQ(mover->GetRotSpeed(), -0.01);
  mover->SetTrans(value::Value(node->GetComponent(tamrixcore::CT_TRANSFORM)));
  std::vector<float> xs;
  // 150 frames cover one full swing: about 46 frames down past -0.45, then about 91 up past 0.45,
  // which leaves a dozen to spare. The frame after the upper turn is read below, so a smaller
  // speed or a wider bound needs more frames.
  for (int frame = 0; frame < 150; ++frame) {
    // Update is called directly, without moving the clock. The step stays 0.01 although dt is
    // 1/30, so the speed is a distance per frame and is not scaled by time.
    mover->Update(1.0 / 30);
    xs.push_back(transform->GetLocalPosition().x);
  }
  EXPECT_NEAR(xs[0], -0.01f, 1e-6f) << "towards -x first, 0.01 a frame";
  // The first frame below -0.45 is the last step down; the next goes up.
  const auto below = std::find_if(xs.begin(), xs.end(), [](float x) { return x < -0.45f; });
  // Stops the test before the iterators are used if the bound was never crossed; below and below +
  // 1 are dereferenced next.
  ASSERT_NE(below, xs.end());
  for (auto it = xs.begin() + 1; it <= below; ++it) EXPECT_LT(*it, *(it - 1));
  EXPECT_GT(*(below + 1), *below);
  // The search starts at the lower turn, so the crossing found is the one on the way back up.
  const auto above = std::find_if(below, xs.end(), [](float x) { return x > 0.45f; });
  ASSERT_NE(above, xs.end());
  // From the turn on, every step must be a full +0.01. A mover that checked only its position
  // would flip again while still outside the bound, and that would show here as a negative step.
  for (auto it = below + 1; it <= above; ++it) EXPECT_NEAR(*it - *(it - 1), 0.01f, 1e-5f);
  EXPECT_LT(*(above + 1), *above);
}

// Covers references that were never set and references whose target has been released. For the
// released ones the check is mainly that the frames run through without a crash.
TEST_F(Behaviours, ReferencesMissingOrReleasedDoNothing) {
  NodePtr node = Node(nullptr, "fluid");
  auto mover = On(node, tressel3::FluidParticleControl::Make(glimmora::testing::Classes()));
  Frames(*mover, 3, 0.1);  // no trans
  EXPECT_EQ(node->GetTransform()->GetLocalPosition().x, 0.0f);
  NodePtr other = Node(nullptr, "other");
  // The reference points at another node's transform, which is then released while the mover still
  // holds it.
  mover->SetTrans(value::Value(other->GetComponent(tamrixcore::CT_TRANSFORM)));
  other->Release();
  Frames(*mover, 3, 0.1);
  EXPECT_TRUE(mover->GetFluid().isAbsent());

  auto showcase = On(node, placeholders::TestBehavior::Make(glimmora::testing::Classes()));
  NodePtr referenced = Node(nullptr, "referenced");
  showcase->rawset("Component", value::Value(referenced));
  referenced->Release();
  Frames(*showcase, 2, 0.1);  // holds it, does nothing with it
}

// ---------------------------------------------------------------- test behaviours

TEST_F(Behaviours, TestFrictionSlidesAndTurnsAfterThreeTenths) {
  // One combination of moving axes with the expected signed move of each frame. The number of
  // steps is also the number of frames run.
  struct Case {
    const char* name;
    bool horizontal, vertical;
    std::vector<float> steps;  // each frame's move along each moving axis
  };
  // Equal to the frame step passed to Frames below, as the mover covers one unit per second on
  // each axis. It is exact in binary, so the sums carry no rounding.
  const float s = 0.125f;
  // With one axis the distance travelled is 0.125, 0.25, 0.375, which first passes 0.3 in frame 3,
  // so frame 4 turns back. With both axes it is 0.25, 0.5, 0.75 against 0.6, so the turn falls in
  // the same frame. The positions for the first case are 0.125, 0.25, 0.375, 0.25, 0.125, 0,
  // 0.125, 0.25.
  const std::vector<Case> cases = {
      {"horizontal", true, false, {s, s, s, -s, -s, -s, s, s}},
      {"both", true, true, {s, s, s, -s, -s, -s, s}},  // travelled 2 dt a frame against 2 x 0.3
      {"neither", false, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NodePtr node = Node(nullptr, c.name);
    auto friction = On(node, placeholders::TestFriction::Make(glimmora::testing::Classes()));
    friction->rawset("horizontalMove", value::Bool(c.horizontal));
    friction->rawset("verticalMove", value::Bool(c.vertical));
    maths::vector3 expected(0.0f);
    for (std::size_t frame = 0; frame < c.steps.size(); ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame + 1));
      Frames(*friction, 1, 0.125);
      // Only an enabled axis adds to the expected position; the other must stay at 0, which is
      // checked in every frame as well.
      if (c.horizontal) expected.x += c.steps[frame];
      if (c.vertical) expected.y += c.steps[frame];
      const maths::vector3 p = node->GetTransform()->GetLocalPosition();
      EXPECT_NEAR(p.x, expected.x, 1e-6f);
      EXPECT_NEAR(p.y, expected.y, 1e-6f);
    }
  }
}

TEST_F(Behaviours, SmartEnhancePlaceholderLogsItsLife) {
  // Opened before the behaviour is made, because the first expected line is about its creation.
  LogCapture log;
  auto placeholder =
      On(Node(nullptr, "enhance"), placeholders::SmartEnhanceBehavior::Make(glimmora::testing::Classes()));
  // A single Update is enough for both the start line and the update line. The 0.5 passed here is
  // the timespan expected in the log text.
  placeholder->Update(0.5);
  placeholder->Destroy();
  for (const char* line :
       {"[SmartEnhanceBehavior#new]", "[SmartEnhanceBehavior#_OnStart]",
        "[SmartEnhanceBehavior#_OnUpdate] timespan = 0.5", "[SmartEnhanceBehavior#_OnDestroy]"})
    EXPECT_EQ(log.Count(line), 1u) << line;
}

TEST_F(Behaviours, TestBehaviorMembersInOrderWithTheirEditors) {
  auto showcase = placeholders::TestBehavior::Make(glimmora::testing::Classes());
  const value::Value object(std::static_pointer_cast<value::Table>(showcase));
  editor::Inspector inspector;
  std::vector<std::string> names;
  for (const editor::InspectedMember& m : inspector.Inspect(object)) names.push_back(m.name);
  // The order is part of the check, since the vectors are compared element by element. The member
  // size has a value, tested below, but is not listed; ArrayTest is listed although it has no
  // value yet.
  EXPECT_EQ(names,
            (std::vector<std::string>{"offset", "isactive", "path", "rotation", "float", "uv", "pos", "enum",
                                      "Component", "ArrayTest", "filePath", "horizontal", "vertical"}));
  EXPECT_EQ(showcase->rawget("path"), value::Value("docs:tt.jpg"));
  EXPECT_EQ(showcase->rawget("enum"), value::Int(1));
  EXPECT_EQ(showcase->rawget("filePath"), value::Value("testfile"));
  EXPECT_EQ(showcase->rawget("size"), value::Num(1.0));
  EXPECT_TRUE(showcase->rawget("ArrayTest").isAbsent());
  LogCapture log;
  // The pick must both store the value and leave SetCombo in the log, so the edit went through the
  // member's setter and was not just written into the table.
  ASSERT_TRUE(inspector.Pick(object, "enum", value::Int(0)));
  EXPECT_EQ(showcase->rawget("enum"), value::Int(0));
  EXPECT_TRUE(log.Contains("SetCombo"));
  const value::Value choices = inspector.Choices(object, "enum");
  ASSERT_TRUE(choices.tablePointer());
  // The list of choices is indexed from 1, and each entry is itself a table with its label under
  // key.
  EXPECT_EQ(choices.tablePointer()->rawget(value::Int(1)).tablePointer()->rawget("key"),
            value::Value("Left"));
}

TEST_F(Behaviours, EachPressOfAnImageButtonFlipsItsMember) {
  auto showcase = placeholders::TestBehavior::Make(glimmora::testing::Classes());
  const value::Value object(std::static_pointer_cast<value::Table>(showcase));
  editor::Inspector inspector;
  for (const char* member : {"horizontal", "vertical"}) {
    SCOPED_TRACE(member);
    // The start value is checked first, as a flip can only be judged from a known side. Two
    // presses must bring the member back to false.
    ASSERT_EQ(showcase->rawget(member), value::Bool(false));
    ASSERT_TRUE(inspector.PressImageButton(object, member));
    EXPECT_EQ(showcase->rawget(member), value::Bool(true));
    ASSERT_TRUE(inspector.PressImageButton(object, member));
    EXPECT_EQ(showcase->rawget(member), value::Bool(false));
  }
  EXPECT_FALSE(inspector.PressImageButton(object, "enum")) << "a combo is no image button";
  EXPECT_FALSE(inspector.PressImageButton(object, "nothing"));
  // Six presses were tried and four are recorded: the two refused ones leave no entry in the
  // journal.
  EXPECT_EQ(inspector.journal, (std::vector<std::string>{"press horizontal", "press horizontal",
                                                         "press vertical", "press vertical"}));
}

TEST_F(Behaviours, TestBehaviorReadBackFromABundleKeepsItsMembers) {
  NodePtr node = Node(nullptr, "showcase");
  NodePtr referenced = Node(nullptr, "referenced");
  // Runs the round trip twice, so that an array that was set and one that was never set are both
  // covered.
  for (const bool withArray : {false, true}) {
    SCOPED_TRACE(withArray ? "ArrayTest set" : "ArrayTest unset");
    auto showcase = placeholders::TestBehavior::Make(glimmora::testing::Classes());
    // Several values differ on purpose from the defaults checked above, such as path, enum and
    // filePath. A reader that merely made a fresh instance and lost the stored members would
    // therefore fail.
    showcase->rawset("offset", value::Value(maths::vector3(1, 2, 3)));
    showcase->rawset("isactive", value::Bool(false));
    showcase->rawset("path", value::Value("docs:other.jpg"));
    showcase->rawset("rotation", value::Value(maths::Quaternion(0, 1, 0, 0)));
    showcase->rawset("float", value::Value(maths::vector1{0.5f}));
    showcase->rawset("uv", value::Value(maths::vector2(0.25f, 0.75f)));
    showcase->rawset("pos", value::Value(maths::vector4(1, 2, 3, 4)));
    showcase->rawset("enum", value::Int(0));
    // Refers to another node of the same scene, so the reference has to survive the trip through
    // the bundle.
    showcase->rawset("Component", value::Value(referenced));
    if (withArray)
      showcase->rawset("ArrayTest", value::Value(value::Table::List({value::Num(1), value::Num(2)})));
    showcase->rawset("filePath", value::Value("docs:a.png"));
    showcase->rawset("horizontal", value::Bool(true));
    showcase->rawset("vertical", value::Bool(true));
    auto script =
        std::static_pointer_cast<tamrixcore::ScriptComponent>(node->CreateComponent(tamrixcore::CT_SCRIPT));
    // The instance is filed under its script path, and the same path is used to find it again in
    // the loaded scene.
    script->AddInstance(placeholders::kTestBehaviorPath,
                        value::Value(std::static_pointer_cast<value::Table>(showcase)));
    value::TablePtr memory =
        runtime::Current().Get<core::bundle::BundleSystem>().SerializeToMemoryTable(value::Value(scene));
    auto result = runtime::Current().Get<bundle_loading::BundleLoader>().DeserializeFromMemoryTable(
        memory, core::bundle::DeserializeMode::Scene);
    ASSERT_TRUE(result.ok());
    auto loaded = result.scene.asHandleOf<tamrixcore::Scene>();
    ASSERT_TRUE(loaded);
    std::shared_ptr<placeholders::TestBehavior> read;
    // Looks through the whole loaded tree. There is one script component in the scene, so at most
    // one instance can match; the cast gives null if what was read back is not a TestBehavior.
    for (const NodePtr& n : loaded->GetRootNode()->Subtree())
      if (auto s = n->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT))
        read = std::dynamic_pointer_cast<placeholders::TestBehavior>(
            s->Instances()->rawget(placeholders::kTestBehaviorPath).asTable());
    ASSERT_TRUE(read) << "made from its file";
    for (const char* name : {"offset", "isactive", "path", "rotation", "float", "uv", "pos", "enum",
                             "filePath", "horizontal", "vertical"})
      EXPECT_EQ(read->rawget(name), showcase->rawget(name)) << name;
    auto component = read->rawget("Component").asHandleOf<tamrixcore::Node>();
    ASSERT_TRUE(component);
    // Compared by name, because the loaded reference belongs to the new scene and cannot be the
    // same node object as the original.
    EXPECT_EQ(component->GetName(), "referenced");
    if (withArray) {
      const value::Table* list = read->rawget("ArrayTest").tablePointer();
      ASSERT_TRUE(list);
      EXPECT_EQ(list->rawget(value::Int(2)), value::Num(2));
    } else {
      EXPECT_TRUE(read->rawget("ArrayTest").isAbsent()) << "never set: absent";
    }
    // The same node gets a new script component in the next round, so the old one has to go first
    // or the second bundle would carry both.
    node->DeleteComponent(tamrixcore::CT_SCRIPT);
    // TearDown deletes only the fixture's own scene, so a loaded one has to be deleted here.
    Engine().GetSceneManager().DeleteScene(loaded);
  }
}

// Utility behaviours and the fluid component written into a scene bundle and read back: the stored
// Delay goes through SetDelay (clamped, and the reset state), references come back as references.
TEST_F(Behaviours, UtilityMembersReadBackFromABundle) {
  NodePtr node = Node(nullptr, "stored");
  auto fluid =
      std::static_pointer_cast<tamrixcore::FluidComponent>(node->CreateComponent(tamrixcore::CT_FLUID));
  fluid->Path = "ress:fluid.json";
  fluid->Viscosity = 0.25;
  // The behaviours in this test are only made, filled and stored. On is not called, so none of
  // them has been awake or started when the scene is written.
  auto autoplay = utility::AnimationAutoPlay::Make(glimmora::testing::Classes());
  autoplay->SetDelay(12.5);
  auto mover = tressel3::FluidParticleControl::Make(glimmora::testing::Classes());
  mover->SetTrans(value::Value(node->GetComponent(tamrixcore::CT_TRANSFORM)));
  mover->SetFluid(value::Value(fluid));
  mover->SetRotSpeed(0.1);
  auto sw = utility::MaterialSwitchBehavior::Make(glimmora::testing::Classes());
  sw->SetMatpath(value::Value(kFlat));
  sw->rawset("needRecursive", value::Bool(true));
  auto friction = placeholders::TestFriction::Make(glimmora::testing::Classes());
  friction->rawset("verticalMove", value::Bool(true));
  auto script =
      std::static_pointer_cast<tamrixcore::ScriptComponent>(node->CreateComponent(tamrixcore::CT_SCRIPT));
  // Takes any of the behaviour types and turns it into the table that AddInstance stores under the
  // given path.
  const auto add = [&](const char* path, const auto& behaviour) {
    script->AddInstance(path, value::Value(std::static_pointer_cast<value::Table>(behaviour)));
  };
  add(utility::kAnimationAutoPlayPath, autoplay);
  add(tressel3::kFluidParticleControlPath, mover);
  add(utility::kMaterialSwitchBehaviorPath, sw);
  add(placeholders::kTestFrictionPath, friction);
  value::TablePtr memory =
      runtime::Current().Get<core::bundle::BundleSystem>().SerializeToMemoryTable(value::Value(scene));
  auto result = runtime::Current().Get<bundle_loading::BundleLoader>().DeserializeFromMemoryTable(
      memory, core::bundle::DeserializeMode::Scene);
  ASSERT_TRUE(result.ok());
  auto loaded = result.scene.asHandleOf<tamrixcore::Scene>();
  ASSERT_TRUE(loaded);
  // All the instances sit on this one node, so finding it by name is enough to reach the fluid
  // component and the script component.
  NodePtr read = loaded->GetRootNode()->GetNodeByName("stored");
  ASSERT_TRUE(read);
  auto readFluid = read->GetComponentAs<tamrixcore::FluidComponent>(tamrixcore::CT_FLUID);
  ASSERT_TRUE(readFluid);
  EXPECT_EQ(readFluid->Path, "ress:fluid.json");
  EXPECT_EQ(readFluid->Viscosity, 0.25);
  auto readScript = read->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
  ASSERT_TRUE(readScript);
  // Fetches an instance by its path. Each result is cast to its own class and asserted before use,
  // which also shows that the right class was made for each path.
  const auto instance = [&](const char* path) { return readScript->Instances()->rawget(path).asTable(); };
  auto readAutoplay =
      std::dynamic_pointer_cast<utility::AnimationAutoPlay>(instance(utility::kAnimationAutoPlayPath));
  ASSERT_TRUE(readAutoplay);
  EXPECT_EQ(readAutoplay->GetDelay(), 12.5);
  EXPECT_EQ(readAutoplay->GetState(), utility::AnimationAutoPlay::State::RESET) << "read through SetDelay";
  auto readMover = std::dynamic_pointer_cast<tressel3::FluidParticleControl>(
      instance(tressel3::kFluidParticleControlPath));
  ASSERT_TRUE(readMover);
  EXPECT_EQ(readMover->GetRotSpeed(), 0.1);
  // The reference must lead to the transform of the loaded node, not back to the one in the
  // original scene. The same holds for the fluid component on the next line.
  EXPECT_EQ(readMover->GetTrans().asHandleOf<tamrixcore::TransformComponent>().get(), read->GetTransform());
  EXPECT_EQ(readMover->GetFluid().asHandleOf<tamrixcore::FluidComponent>(), readFluid);
  auto readSwitch = std::dynamic_pointer_cast<utility::MaterialSwitchBehavior>(
      instance(utility::kMaterialSwitchBehaviorPath));
  ASSERT_TRUE(readSwitch);
  EXPECT_EQ(readSwitch->GetMatpath(), kFlat);
  EXPECT_EQ(readSwitch->rawget("needRecursive"), value::Bool(true));
  auto readFriction =
      std::dynamic_pointer_cast<placeholders::TestFriction>(instance(placeholders::kTestFrictionPath));
  ASSERT_TRUE(readFriction);
  EXPECT_EQ(readFriction->rawget("verticalMove"), value::Bool(true));
  // This member was never set by the test and must come back as false, so storing one axis does
  // not disturb the other.
  EXPECT_EQ(readFriction->rawget("horizontalMove"), value::Bool(false));
  Engine().GetSceneManager().DeleteScene(loaded);
}

}  // namespace
}  // namespace glimmora::behaviors
