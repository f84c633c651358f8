// Animation state machines on an animation component: building, raising a transition by its
// parameter, the blend span, the finished flag of clips that play once, and the masks.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/transform_component.h"
#include "testing/temp_dir.h"

namespace glimmora::tamrixcore {
namespace {

using StateMachines = EngineTest;

// Handles into machine 0 of the animation component. They are shared pointers, so a test can set a
// parameter or compare a state by identity, and can still hold a part after removing it from the
// machine and put the same object back.
struct Built {
  std::shared_ptr<AnimationComponent> animation;
  std::shared_ptr<MachineState> a, b;
  std::shared_ptr<MachineTransition> ab;
  std::shared_ptr<MachineParameter> go;
};

// Two clips of one second at 10 fps, "a" looping, "b" playing once; a transition a to b of 0.25 s
// raised by the Boolean "go".
Built Build(const ScenePtr& scene) {
  Built out;
  out.animation =
      std::static_pointer_cast<AnimationComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_ANIMATION));
  // Ten frames at 10 fps: a clip time t shows frame t * 10, so the frames run from 0 to 9.
  out.animation->AddAnimation("a", 10, 10.0);
  out.animation->AddAnimation("b", 10, 10.0);
  out.animation->Loop("a", true);
  // The machine has to exist first: the 0 passed to the calls below is its index, and CreateState
  // on an index without a machine returns null.
  out.animation->CreateStateMachine();
  out.a = out.animation->CreateState(0);
  out.a->SetStaticID("sa");
  out.a->SetMotion("a");
  out.b = out.animation->CreateState(0);
  out.b->SetStaticID("sb");
  out.b->SetMotion("b");
  out.ab = out.animation->CreateTransition(0, *out.a, *out.b);
  out.ab->SetStaticID("tab");
  // In seconds, and the divisor of the blend weight: 0.1 s into the transition gives 0.1 / 0.25 =
  // 0.4.
  out.ab->Duration = 0.25;
  out.go = out.animation->CreateParameter(0, MachineParameter::kBoolean);
  out.go->SetStaticID("pgo");
  out.go->Name = "go";
  // A new transition already carries one condition, so Conditions[0] is valid here. The binding
  // goes by static ids, which is why "tab" and "pgo" are assigned before this call.
  EXPECT_TRUE(out.animation->SetParameterToCondition(0, "tab", out.ab->Conditions[0]->GetStaticID(), "pgo"));
  // RunStateMachines enters this state.
  EXPECT_TRUE(out.animation->SetDefaultState(0, out.a));
  return out;
}

TEST_F(StateMachines, ObjectsAnswerWhatTheyWereBuiltWith) {
  ScenePtr scene = scenes.CreateScene("sm-build");
  Built m = Build(scene);
  const auto& machine = *m.animation->StateMachines().at(0);
  EXPECT_EQ(machine.States.size(), 2u);
  ASSERT_EQ(machine.Transitions.size(), 1u);
  EXPECT_EQ(m.ab->SrcId(), "sa");
  EXPECT_EQ(m.ab->DstId(), "sb");
  ASSERT_EQ(m.ab->Conditions.size(), 1u);
  // The condition holds the position of its parameter in the machine's list, not its id; "go" is
  // the first parameter, hence 0.
  EXPECT_EQ(m.ab->Conditions[0]->ParamIndex, 0);
  EXPECT_EQ(m.animation->GetAnimationEntity("a"), "a");
  EXPECT_EQ(m.animation->GetAnimationEntity("none"), "");

  // Operations on a machine that does not exist, and bindings to unknown objects, do nothing.
  EXPECT_EQ(m.animation->CreateState(1), nullptr);
  EXPECT_EQ(m.animation->CreateParameter(-1, 3), nullptr);
  EXPECT_FALSE(m.animation->SetParameterToCondition(0, "tab", "nope", "pgo"));
  EXPECT_FALSE(m.animation->SetParameterToCondition(0, "tab", m.ab->Conditions[0]->GetStaticID(), "nope"));
  EXPECT_FALSE(m.animation->SetParameterToCondition(0, "nope", m.ab->Conditions[0]->GetStaticID(), "pgo"));
  // The three refused bindings above left the earlier one to "go" in place.
  EXPECT_EQ(m.ab->Conditions[0]->ParamIndex, 0);
  AnimationStateMachine other;
  // A valid state, but held by another machine; both calls below must refuse it, and the default
  // must stay as it was.
  auto stranger = other.CreateState();
  EXPECT_EQ(m.animation->CreateTransition(0, *m.a, *stranger), nullptr);
  EXPECT_FALSE(m.animation->SetDefaultState(0, stranger));
  EXPECT_EQ(machine.DefaultState(), m.a);
}

TEST_F(StateMachines, ARaisedParameterBlendsIntoTheDestinationWhichPlaysOnceToItsEnd) {
  ScenePtr scene = scenes.CreateScene("sm-run");
  Built m = Build(scene);
  auto& machine = *m.animation->StateMachines()[0];
  // Running enters the default state at once; no Update is needed before CurrentState answers.
  m.animation->RunStateMachines();
  EXPECT_TRUE(m.animation->IsStateMachinesRunning());
  EXPECT_EQ(machine.CurrentState(), m.a);
  EXPECT_EQ(m.animation->GetCurrentAnimationName(), "a");

  // StateTime wraps with a looping clip: 1.5 s in a clip of 1 s leaves 0.5 s, which is frame 5.
  m.animation->Update(1.5);  // "a" loops: half-way through its second turn
  EXPECT_NEAR(machine.StateTime(), 0.5, 1e-9);
  EXPECT_EQ(m.animation->GetCurrentFrameID(), 5);
  EXPECT_FALSE(machine.IsPlayFinish());

  m.go->BoolValue = true;
  // This step only starts the transition and adds nothing to its weight. That is why the weight
  // after the next 0.1 s is 0.1 / 0.25 = 0.4 and not 0.8.
  m.animation->Update(0.1);  // the transition starts
  EXPECT_TRUE(machine.IsInTransition());
  // The current animation is the destination's as soon as the transition starts, while
  // CurrentState stays at the source until the transition ends.
  EXPECT_EQ(m.animation->GetCurrentAnimationName(), "b");
  m.animation->Update(0.1);
  EXPECT_NEAR(machine.TransitionWeight(), 0.4, 1e-9);
  EXPECT_EQ(machine.CurrentState(), m.a);
  // 0.1 + 0.15 reaches the duration of 0.25 s, so the machine arrives in b.
  m.animation->Update(0.15);
  EXPECT_FALSE(machine.IsInTransition());
  EXPECT_EQ(machine.CurrentState(), m.b);
  // The destination's clock ran during the blend: b is entered with 0.25 s already played, not at
  // zero.
  EXPECT_NEAR(machine.StateTime(), 0.25, 1e-9);

  // 0.25 + 0.7 = 0.95 s, just short of the clip's one second.
  m.animation->Update(0.7);
  EXPECT_FALSE(machine.IsPlayFinish());
  // 1.05 s is past the end. The clip does not loop, so it counts as finished and the frame stays
  // at 9 instead of running on to 10.
  m.animation->Update(0.1);
  EXPECT_TRUE(machine.IsPlayFinish());
  EXPECT_EQ(m.animation->GetCurrentFrameID(), 9);  // held on the last frame

  m.animation->StopStateMachines();
  EXPECT_FALSE(m.animation->IsStateMachinesRunning());
  // Stopping leaves no current state at all; it does not go back to the default one.
  EXPECT_EQ(machine.CurrentState(), nullptr);
  m.animation->RunStateMachines();  // from the default state again
  EXPECT_EQ(machine.CurrentState(), m.a);
}

TEST_F(StateMachines, ParametersByNameReachTheMachinesAndStoppedMachinesStandStill) {
  ScenePtr scene = scenes.CreateScene("sm-names");
  Built m = Build(scene);
  auto& machine = *m.animation->StateMachines()[0];
  // Looked up by the parameter's Name, "go", and not by its static id, "pgo".
  m.animation->SetBoolValue("go", true);
  EXPECT_TRUE(m.go->BoolValue);
  EXPECT_TRUE(m.animation->StateMachineValue("go").truthy());
  m.animation->Update(1.0);  // not running: nothing moves
  EXPECT_EQ(machine.CurrentState(), nullptr);
  EXPECT_FALSE(machine.IsInTransition());
  m.animation->RunStateMachines();
  // The value set before the machines ran still counts, so the first update, however short, starts
  // the transition.
  m.animation->Update(0.01);
  EXPECT_TRUE(machine.IsInTransition());
  m.animation->SetBoolValue("go", false);  // lowering does not cancel a transition under way
  // Longer than the duration of 0.25 s, so this single update completes the transition.
  m.animation->Update(0.3);
  EXPECT_EQ(machine.CurrentState(), m.b);
}

TEST_F(StateMachines, MasksKeepTheirTransformsAndForgetReleasedOnes) {
  ScenePtr scene = scenes.CreateScene("sm-masks");
  auto animation =
      std::static_pointer_cast<AnimationComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_ANIMATION));
  auto t1 =
      std::static_pointer_cast<TransformComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_TRANSFORM));
  auto t2 =
      std::static_pointer_cast<TransformComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_TRANSFORM));
  // Adding the same transform twice counts once, and null is ignored, hence the count of 1 below.
  animation->AddFullMask(t1);
  animation->AddFullMask(t1);
  animation->AddFullMask(nullptr);
  EXPECT_EQ(animation->FullMaskCount(), 1u);
  EXPECT_TRUE(animation->IsMasked(t1.get()));
  EXPECT_FALSE(animation->IsMasked(t2.get()));
  // The second mask list, with its own count. IsMasked answers for both lists: t2 is masked
  // through this one alone.
  animation->SetDelegateMask(t2, true);
  animation->SetDelegateMask(t2, true);
  EXPECT_EQ(animation->DelegateMaskCount(), 1u);
  EXPECT_TRUE(animation->IsMasked(t2.get()));
  // One call with false undoes both calls with true: the mask is a flag, not a counter.
  animation->SetDelegateMask(t2, false);
  EXPECT_FALSE(animation->IsMasked(t2.get()));
}

TEST_F(StateMachines, ClipsByNamePauseAndResetAndBecomeCurrent) {
  ScenePtr scene = scenes.CreateScene("sm-clips");
  auto animation =
      std::static_pointer_cast<AnimationComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_ANIMATION));
  animation->AddAnimation("a", 10, 10.0);
  animation->AddAnimation("b", 20, 10.0);
  EXPECT_TRUE(animation->Play("b"));
  EXPECT_EQ(animation->GetAnimationStatus(), AS_PLAYING);
  // Reset also makes its clip the current one, here taking over from "b", and places it at the
  // given frame.
  EXPECT_TRUE(animation->Reset("a", 4));
  EXPECT_EQ(animation->GetCurrentAnimationName(), "a");
  EXPECT_EQ(animation->GetCurrentFrameID(), 4);
  EXPECT_TRUE(animation->Pause("a", true));
  EXPECT_NE(animation->GetAnimationStatus(), AS_PLAYING);
  // Unknown names are refused by all three calls, and the current clip remains "a".
  EXPECT_FALSE(animation->Pause("none", true));
  EXPECT_FALSE(animation->Reset("none", 1));
  EXPECT_FALSE(animation->Play("none"));
  EXPECT_EQ(animation->GetCurrentAnimationName(), "a");
}

// A key-frame file of `frames` frames at 10 fps posing the joint "j" at position(k) in frame k.
std::string WriteClip(const std::string& path, std::uint32_t frames, maths::vector3 (*position)(int)) {
  meshfile::KeyFrames clip;
  clip.frameRate = 10.0f;
  clip.frameCount = frames;
  meshfile::Track track;
  // Has to match the name given to AddJoint, which ties the track to the node it poses.
  track.joint = "j";
  // One key a frame, so the number of translations equals frameCount.
  for (int k = 0; k < static_cast<int>(frames); ++k) track.translations.push_back(position(k));
  clip.tracks.push_back(track);
  std::string error;
  // A failed write fails the test with the writer's message, but the path is still returned.
  EXPECT_TRUE(meshfile::WriteFileBytes(path, meshfile::EncodeKeyFrames(clip), error)) << error;
  return path;
}

TEST_F(StateMachines, ATransitionBlendsTheSourcesPlayingPoseIntoTheDestinationsAndMasksKeepTheirs) {
  // "rise" (looping) lifts j by 0.1 a frame; "side" holds it at x = 2. Over a transition of 0.4 s
  // the pose is (1 - w) rise + w side, w the transition's share, the source playing on meanwhile;
  // a fully masked joint keeps the position it had throughout.
  glimmora::testing::TempDir dir;
  ScenePtr scene = scenes.CreateScene("sm-blend");
  NodePtr host = scene->CreateNode(CT_NODE);
  scene->GetRootNode()->AttachNode(host);
  auto skeleton = std::static_pointer_cast<SkeletonComponent>(host->CreateComponent(CT_SKELETON));
  NodePtr joint = scene->CreateNode(CT_NODE);
  auto j = std::static_pointer_cast<TransformComponent>(joint->CreateComponent(CT_TRANSFORM));
  ASSERT_TRUE(skeleton->AddJoint("j", joint));
  auto animation = std::static_pointer_cast<AnimationComponent>(host->CreateComponent(CT_ANIMATION));
  const std::string rise =
      WriteClip(dir / "rise.animation", 20, [](int k) { return maths::vector3(0, 0.1f * k, 0); });
  const std::string side = WriteClip(dir / "side.animation", 20, [](int) { return maths::vector3(2, 0, 0); });
  // The paths double as clip names: Loop and SetMotion below take the same strings. CreateResource
  // has to come after this.
  animation->SetAnimationFiles({rise, side});
  ASSERT_TRUE(animation->CreateResource());
  animation->Loop(rise, true);
  animation->CreateStateMachine();
  auto a = animation->CreateState(0), b = animation->CreateState(0);
  a->SetMotion(rise);
  b->SetMotion(side);
  auto ab = animation->CreateTransition(0, *a, *b);
  ab->SetStaticID("t");
  ab->Duration = 0.4;
  auto go = animation->CreateParameter(0, MachineParameter::kBoolean);
  go->SetStaticID("p");
  ASSERT_TRUE(animation->SetParameterToCondition(0, "t", ab->Conditions[0]->GetStaticID(), "p"));
  ASSERT_TRUE(animation->SetDefaultState(0, a));
  animation->RunStateMachines();
  // 0.5 s at 10 fps is frame 5, so y = 0.1 * 5 = 0.5.
  animation->Update(0.5);
  EXPECT_NEAR(j->GetLocalPosition().y, 0.5f, 1e-4f) << "rise at 0.5 s: frame 5";
  go->BoolValue = true;
  animation->Update(0.1);  // starts the transition; the clip times stand still in this step
  // riseTime is the source clip's own time after the step. It starts from 0.5 s, since the step
  // that starts the transition does not advance it, and then grows by 0.1 s a step.
  struct Case {
    double step, weight, riseTime;
  };
  // First case traced: weight 0.1 / 0.4 = 0.25 and rise at 0.6 s, frame 6, y = 0.6. The pose is x
  // = 2 * 0.25 = 0.5 and y = 0.75 * 0.6 = 0.45. A source frozen at 0.5 s would give y = 0.375.
  for (const Case& c : {Case{0.1, 0.25, 0.6}, Case{0.1, 0.5, 0.7}, Case{0.1, 0.75, 0.8}}) {
    animation->Update(c.step);
    SCOPED_TRACE(c.weight);
    ASSERT_TRUE(animation->StateMachines()[0]->IsInTransition());
    const double riseY = 0.1 * (c.riseTime * 10.0);
    EXPECT_NEAR(j->GetLocalPosition().x, 2.0 * c.weight, 1e-4);
    EXPECT_NEAR(j->GetLocalPosition().y, (1 - c.weight) * riseY, 1e-4);
  }
  // The fourth step of 0.1 s fills the 0.4 s; from here the pose is that of "side" alone, (2, 0,
  // 0).
  animation->Update(0.1);
  EXPECT_FALSE(animation->StateMachines()[0]->IsInTransition());
  EXPECT_NEAR(j->GetLocalPosition().x, 2.0f, 1e-5f);
  EXPECT_NEAR(j->GetLocalPosition().y, 0.0f, 1e-5f);

  // A fully masked joint keeps its pose through clips and blends.
  j->SetLocalPosition(maths::vector3(-1, -1, -1));
  // Without the mask the next update would write the position of "side", x = 2, over the one set
  // by hand.
  animation->AddFullMask(j);
  animation->Update(0.1);
  EXPECT_EQ(j->GetLocalPosition(), maths::vector3(-1, -1, -1));
}

}  // namespace
}  // namespace glimmora::tamrixcore

namespace glimmora::tamrixcore {
namespace {

// The editor's operations: what each removes goes back in at its place, the bindings following the
// parameters they name.
TEST_F(StateMachines, RemovedPartsGoBackAtTheirPlaceAndBindingsFollowTheirParameters) {
  ScenePtr scene = scenes.CreateScene("sm-edit");
  Built m = Build(scene);
  auto& machine = *m.animation->StateMachines()[0];
  // Type 1, appended after "go" and so at index 1; the index checks below follow this parameter as
  // "go" leaves and returns.
  auto speed = m.animation->CreateParameter(0, 1);
  speed->SetStaticID("pspeed");
  auto ba = m.animation->CreateTransition(0, *m.b, *m.a);
  ba->SetStaticID("tba");
  // The first condition of a new transition answers to the id "condition1".
  ASSERT_TRUE(m.animation->SetParameterToCondition(0, "tba", "condition1", "pspeed"));
  EXPECT_EQ(ba->Conditions[0]->ParamIndex, 1);

  // A state goes with its transitions and, as the default, the default goes too.
  EXPECT_TRUE(m.animation->RemoveState(0, m.a));
  EXPECT_TRUE(machine.Transitions.empty());
  EXPECT_EQ(m.animation->GetDefaultState(0), nullptr);
  EXPECT_FALSE(m.animation->CreateTransition(0, *m.a, *m.b)) << "a state of no machine";
  // Only the state goes back here; its transitions are put back one by one below.
  EXPECT_TRUE(m.animation->InsertState(0, m.a, 0));
  EXPECT_FALSE(m.animation->InsertState(0, m.a, 0)) << "held already";
  EXPECT_TRUE(m.animation->InsertTransition(0, m.ab, 0));
  // A place past the end appends: with one transition held, 5 ends up as index 1.
  EXPECT_TRUE(m.animation->InsertTransition(0, ba, 5));
  EXPECT_EQ(machine.States.front(), m.a);
  ASSERT_EQ(machine.Transitions.size(), 2u);
  EXPECT_EQ(machine.Transitions[1], ba);
  EXPECT_EQ(ba->Destination(), m.a);

  // A parameter removed unbinds its conditions (removing those of the transition named) and the
  // bindings after it follow; put back, they follow again.
  EXPECT_TRUE(m.animation->RemoveParameter(0, "pgo", ""));
  EXPECT_EQ(m.ab->Conditions[0]->ParamIndex, -1);
  // "go" left index 0, so the binding to the second parameter moves from 1 to 0 and still names
  // the same parameter.
  EXPECT_EQ(ba->Conditions[0]->ParamIndex, 0);
  EXPECT_TRUE(m.animation->InsertParameter(0, m.go, 0));
  EXPECT_EQ(ba->Conditions[0]->ParamIndex, 1);
  // Binds the condition to "go" by its index, so that the next removal meets a bound condition.
  m.ab->Conditions[0]->ParamIndex = 0;
  // With the transition named, its condition is taken out altogether instead of staying behind
  // with index -1.
  EXPECT_TRUE(m.animation->RemoveParameter(0, "pgo", "tab"));
  EXPECT_TRUE(m.ab->Conditions.empty());
  EXPECT_FALSE(m.animation->RemoveParameter(0, "pgo", "")) << "gone already";
  EXPECT_EQ(m.animation->GetParameterName(0, 0), "");
  EXPECT_EQ(m.animation->GetParameterType(0, 0), 1);
  // An index past the last parameter answers -1, which is no parameter type.
  EXPECT_EQ(m.animation->GetParameterType(0, 3), -1);
  EXPECT_EQ(m.animation->GetParameterNames(0).size(), 1u);

  // Conditions by index and by id.
  auto first = std::make_shared<MachineCondition>(), second = std::make_shared<MachineCondition>();
  first->SetStaticID("c1");
  second->SetStaticID("c2");
  EXPECT_TRUE(m.ab->AddCondition(second));
  // Without an index a condition is appended; with 0 it goes in front, so the order is now c1, c2.
  EXPECT_TRUE(m.ab->AddCondition(first, 0));
  EXPECT_EQ(m.ab->GetConditionById("c2"), second);
  // Removing by index hands back the condition; an index out of range gives null and changes
  // nothing.
  EXPECT_EQ(m.ab->RemoveCondition(0), first);
  EXPECT_EQ(m.ab->RemoveCondition(3), nullptr);
  EXPECT_TRUE(m.ab->RemoveConditionById("c2"));
  EXPECT_FALSE(m.ab->RemoveConditionById("c2"));

  EXPECT_TRUE(m.animation->SetDefaultState(0, m.b));
  EXPECT_TRUE(m.animation->SetDefaultState(0, nullptr)) << "none clears the default";
  EXPECT_EQ(machine.DefaultStateId(), "");
  EXPECT_TRUE(m.animation->RemoveTransition(0, "tab"));
  // Removal by pointer instead of by id; the transition went in the line above, so it is refused.
  EXPECT_FALSE(m.animation->RemoveTransition(0, m.ab));
  EXPECT_FALSE(m.animation->RemoveStateMachine(1, m.animation->StateMachine(0))) << "one layer, 0";
  EXPECT_TRUE(m.animation->RemoveStateMachine(0, m.animation->StateMachine(0)));
  EXPECT_TRUE(m.animation->StateMachines().empty());
}

TEST_F(StateMachines, AConditionWaitsForItsExitTimeAndTellsWhichTransitionPlays) {
  ScenePtr scene = scenes.CreateScene("sm-exit");
  Built m = Build(scene);
  // The exit time is compared with the whole time spent in the state. StateTime wraps at 1 s for
  // this clip and would never reach 1.45.
  m.ab->Conditions[0]->ExitTime = 1.45;  // longer than the looping clip "a"
  m.go->BoolValue = true;
  m.animation->RunStateMachines();
  // Conditions are tested against the time at the start of an update. The fifteenth update starts
  // at 1.4 s, below 1.45, and ends at 1.5 s; only the sixteenth finds the exit time passed.
  for (int i = 0; i < 15; ++i) m.animation->Update(0.1);
  EXPECT_FALSE(m.animation->IsInTransition(0, "tab")) << "1.4 s into the state at the last update's start";
  m.animation->Update(0.1);
  EXPECT_TRUE(m.animation->IsInTransition(0, "tab"));
  EXPECT_FALSE(m.animation->IsInTransition(0, "other"));
  // A machine index that does not exist answers false.
  EXPECT_FALSE(m.animation->IsInTransition(1, "tab"));
}

}  // namespace
}  // namespace glimmora::tamrixcore
