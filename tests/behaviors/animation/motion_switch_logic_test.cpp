// MotionSwitchLogic on an avatar node: three clips behind an AnimationSwitch, the head driver on a
// script component of its own and the two body drivers on the avatar's, all drivers being doubles
// (records with bone fields and counting operations) stored under the drivers' script paths.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "behaviors/animation/animation_switch.h"
#include "behaviors/animation/motion_switch_logic.h"
#include "core/global_flags.h"
#include "core/members/member_register.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "testing/test_class.h"

namespace glimmora::behaviors::animation {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;
using tamrixcore::AnimationComponent;
using tamrixcore::NodePtr;
using tamrixcore::ScriptComponent;
using tamrixcore::TransformComponent;

// Two rotations about different axes tell who wrote a bone last: kTilted is its pose at build
// time, kTracked what a driver would have set. The tests compare them exactly, so a restore has to
// write back the stored value.
const maths::Quaternion kTilted = glm::angleAxis(0.5f, maths::vector3(0, 0, 1));
const maths::Quaternion kTracked = glm::angleAxis(1.2f, maths::vector3(1, 0, 0));

// Which parts Build() puts in place. The defaults give a complete avatar, and a test switches off
// single parts by name.
struct Drivers {
  bool head = true, halfBody = true, hand = true, animationSwitch = true, animation = true;
};

// Build() assembles the avatar, its drivers and the switch, wakes both behaviours and returns the
// logic; Frames() then plays the engine's part by stepping component and logic in turn. Tests
// steer through PlayAnimation or the script properties and read the outcome from the component,
// the switch, the doubles' call counts and the bone rotations. Motion indices above 0 are clips, 0
// is head tracking, -1 upper-body tracking, and -2 drives nothing.
class Motion : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Engine().GetSceneManager().CreateScene("motion-switch");
    info = dir.Write("info.json", R"({"name": ["a1", "a2", "a3"]})");
  }
  void TearDown() override {
    // The flag is global, so a test that turned the editor on would otherwise change the tests
    // after it.
    core::SetFlag(core::kEditorFlag, value::Value());
    Engine().GetSceneManager().DeleteScene(scene);
  }
  static tamrixcore::Engine& Engine() { return runtime::Current().Get<tamrixcore::Engine>(); }

  NodePtr Node(const NodePtr& parent = nullptr) {
    NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    (parent ? parent : scene->GetRootNode())->AttachNode(node);
    // Masks and bone rotations are both read from transforms, so each node made here gets one.
    node->CreateComponent(tamrixcore::CT_TRANSFORM);
    return node;
  }
  std::shared_ptr<TransformComponent> Transform(const NodePtr& node) {
    return node->GetComponentAs<TransformComponent>(tamrixcore::CT_TRANSFORM);
  }
  std::shared_ptr<ScriptComponent> Scripts(const NodePtr& node) {
    // Reuses the node's script component if there is one, which is how the switch and both body
    // drivers end up in the same component of the avatar.
    auto s = node->GetComponentAs<ScriptComponent>(tamrixcore::CT_SCRIPT);
    return s ? s : std::static_pointer_cast<ScriptComponent>(node->CreateComponent(tamrixcore::CT_SCRIPT));
  }
  // A driver double: a bone node per name, tilted so that a restore shows, and operations that count.
  value::TablePtr Driver(const std::vector<std::string>& bones, const char* operation) {
    auto driver = value::Table::Make();
    for (const auto& bone : bones) {
      NodePtr node = Node();
      // The tilt is applied while building, before the logic awakes, so it is the pose that a
      // later restore has to bring back.
      Transform(node)->SetLocalRotation(kTilted);
      driver->set(bone, value::Value(node));
    }
    driver->set(operation,
                value::Value(value::MakeFunction(operation, [this, operation](const value::Values& a) {
                  // Counts are kept per operation name and shared by all doubles of the test, also
                  // across several Build() calls.
                  calls[operation] += 1;
                  // The second argument is taken as the frame time; -1 marks one that is not a
                  // number.
                  if (a.size() > 1) lastTime = a[1].asNumber().value_or(-1);
                  return value::Values{};
                })));
    return driver;
  }
  maths::Quaternion Rotation(const value::TablePtr& driver, const std::string& bone) {
    return Transform(driver->get(bone).asHandleOf<tamrixcore::Node>())->GetLocalRotation();
  }
  void Track(const value::TablePtr& driver, const std::vector<std::string>& bones) {
    // Stands in for a driver moving its bones, since the doubles' operations only count.
    for (const auto& bone : bones)
      Transform(driver->get(bone).asHandleOf<tamrixcore::Node>())->SetLocalRotation(kTracked);
  }

  // `dft` is the motion the logic returns to when a clip ends. The members for parts left out are
  // not cleared, so they keep whatever an earlier Build() in the same test stored.
  std::shared_ptr<MotionSwitchLogic> Build(std::int64_t dft, Drivers with = {}) {
    avatar = Node();
    if (with.animation) {
      animation =
          std::static_pointer_cast<AnimationComponent>(avatar->CreateComponent(tamrixcore::CT_ANIMATION));
      for (const char* clip : {"a1", "a2", "a3"}) animation->AddAnimation(clip, 10, 10.0);  // 1 s each
    }
    sw = AnimationSwitch::Make(glimmora::testing::Classes());
    sw->rawset("Node", value::Value(avatar));
    sw->SetAnimationInfoPath(info);
    if (with.animationSwitch) Scripts(avatar)->AddInstance(kAnimationSwitchPath, value::Value(sw));
    if (with.halfBody) {
      halfBody = Driver(HalfBodyBones(), "UpdateHalfBody");
      Scripts(avatar)->AddInstance(kHalfBodyPosePath, value::Value(halfBody));
    }
    if (with.hand) {
      hand = Driver(HandBones(), "UpdateHandPose");
      Scripts(avatar)->AddInstance(kHandPose3DPath, value::Value(hand));
    }
    NodePtr headHost = Node();
    if (with.head) {
      head = Driver({"HeadNode", "Spine1", "Spine2", "Spine3"}, "UpdateMotion");
      NodePtr ske = Node();
      // A child below HeadSke, so that the mask can be checked on a descendant and not just on the
      // node that was handed over.
      headChild = Node(ske);
      head->set("HeadSke", value::Value(ske));
      Scripts(headHost)->AddInstance(kHeadDriverPath, value::Value(head));
    }
    auto logic = MotionSwitchLogic::Make(glimmora::testing::Classes());
    logic->rawset("Node", value::Value(avatar));
    core::SetScriptValue(value::Value(logic), "dftAnimIdx", value::Int(dft));
    // Scripts() creates the component if need be, so without a head driver the logic still
    // receives a script component, only one that holds no such instance.
    logic->rawset("headdriver", value::Value(Scripts(headHost)));
    logic->rawset("animationswitch", value::Value(Scripts(avatar)));
    nipple = Node();
    logic->rawset("RightNipple", value::Value(nipple));
    root = Node();
    logic->rawset("RootNode", value::Value(root));
    // The switch awakes before the logic and starts after it. Start is not called on the logic;
    // its own work begins with Awake and the updates.
    sw->Awake();
    logic->Awake();
    sw->Start();
    return logic;
  }
  // Frames of the scene's order: the animation component, then the behaviour.
  void Frames(MotionSwitchLogic& logic, int count, double dt = 0.1) {
    for (int i = 0; i < count; ++i) {
      // The component moves first, so a clip that the logic starts in this frame gets its first
      // time step only in the next one.
      if (animation) animation->Update(dt);
      logic.Update(dt);
    }
  }
  // The key is spelled exactly as the logic writes it; another spelling would read an absent field
  // and look like false.
  bool AddOn() const { return head->get("AddOnAnimaion").truthy(); }

  glimmora::testing::TempDir dir;
  std::string info;
  tamrixcore::ScenePtr scene;
  NodePtr avatar, headChild, nipple, root;
  std::shared_ptr<AnimationComponent> animation;
  std::shared_ptr<AnimationSwitch> sw;
  value::TablePtr head, halfBody, hand;
  std::map<std::string, int> calls;
  double lastTime = 0;
};

TEST_F(Motion, WithDefaultZeroAClipThatEndsReturnsToHeadTrackingWithArmsAndHandsRestored) {
  auto logic = Build(0);
  EXPECT_TRUE(animation->IsMasked(Transform(headChild).get()));
  EXPECT_TRUE(animation->IsMasked(Transform(nipple).get()));
  // Two frames with index 0 give one head update each, carrying the frame's 0.1 s.
  Frames(*logic, 2);
  EXPECT_EQ(logic->CurrentIndex(), 0);
  EXPECT_EQ(calls["UpdateMotion"], 2);
  EXPECT_DOUBLE_EQ(lastTime, 0.1);

  logic->PlayAnimation(-1);  // upper-body tracking: the drivers move arms and hands
  Frames(*logic, 3);
  EXPECT_EQ(calls["UpdateHalfBody"], 3);
  EXPECT_EQ(calls["UpdateHandPose"], 3);
  EXPECT_FALSE(AddOn());
  EXPECT_TRUE(animation->IsMasked(Transform(root).get()));
  // The poses are changed while tracking is on; without this the bones would still be tilted at
  // the end and the restore would prove nothing.
  Track(halfBody, HalfBodyBones());
  Track(hand, HandBones());

  LogCapture log;
  logic->PlayAnimation(2);
  EXPECT_EQ(log.Count("StateMachine is not running, need to start!"), 1u);
  EXPECT_TRUE(sw->IsRunning());
  EXPECT_EQ(animation->GetCurrentAnimationName(), "a2");
  // 0.5 s into a clip of 1 s: the index must hold and the head driver is told that an animation
  // plays underneath.
  Frames(*logic, 5);
  EXPECT_EQ(logic->CurrentIndex(), 2);
  EXPECT_TRUE(AddOn());
  // Together with the five frames before, 1.2 s have passed, so the end of the clip lies within
  // these steps.
  Frames(*logic, 7);  // past the clip's one second
  EXPECT_EQ(logic->CurrentIndex(), 0);
  EXPECT_FALSE(sw->IsRunning());
  // The forgotten state matters for the next clip: a switch from no state selects the default
  // state instead of raising a transition.
  EXPECT_EQ(sw->CurrentState(), nullptr);
  for (const auto& bone : HalfBodyBones()) EXPECT_EQ(Rotation(halfBody, bone), kTilted) << bone;
  for (const auto& bone : HandBones()) EXPECT_EQ(Rotation(hand, bone), kTilted) << bone;
  // The count is taken after the return to head tracking, so the check does not depend on the
  // exact frame in which the clip ended.
  const int before = calls["UpdateMotion"];
  Frames(*logic, 1);
  EXPECT_EQ(calls["UpdateMotion"], before + 1);
  EXPECT_FALSE(AddOn());
  // Still one message: going back to index 0 did not start the machine again.
  EXPECT_EQ(log.Count("StateMachine is not running, need to start!"), 1u);
}

TEST_F(Motion, ADefaultClipLoopsAndIsNeverLeft) {
  auto logic = Build(1);
  Frames(*logic, 35);  // the machine runs from the first frame's behaviour step: 3.4 s of a 1 s clip
  EXPECT_EQ(logic->CurrentIndex(), 1);
  EXPECT_TRUE(sw->IsRunning());
  EXPECT_EQ(animation->GetCurrentAnimationName(), "a1");
  // A looping default must not report its end, or the logic would treat each round as a finished
  // clip.
  EXPECT_FALSE(sw->IsCurStatePlayFinish());
  // Whole rounds drop out: 3.4 s leave 0.4 s. The tolerance absorbs the rounding from adding 0.1
  // repeatedly.
  EXPECT_NEAR(animation->StateMachines()[0]->StateTime(), 0.4, 1e-6);

  logic->PlayAnimation(3);  // a clip after another raises the transition; it ends back in clip 1
  // The clips' names sort in the same order as the info file, so here index and state number
  // agree: clip 1 to clip 3 is p13_1.
  EXPECT_EQ(sw->RaisedParameter()->Name, "p13_1");
  // 1.4 s cover the 1 s clip with room for the change into it. The index is back first; the
  // component gets three more frames before it must name a1 again.
  Frames(*logic, 14);
  EXPECT_EQ(logic->CurrentIndex(), 1);
  Frames(*logic, 3);
  EXPECT_EQ(animation->GetCurrentAnimationName(), "a1");
}

TEST_F(Motion, TheCurrentIndexChangesNothingAlsoEveryFrameInTheEditor) {
  core::SetFlag(core::kEditorFlag, value::Bool(true));
  auto logic = Build(0);
  Frames(*logic, 3);
  EXPECT_EQ(logic->AnimationIndex(), 0);
  // In the editor the logic takes over this property during its update, so the change shows only
  // after the next frame.
  EXPECT_TRUE(core::SetScriptValue(value::Value(logic), "animationIndex", value::Int(-1)));
  Frames(*logic, 4);
  EXPECT_EQ(logic->CurrentIndex(), -1);
  const auto& recent = animation->RecentCalls();
  // The same index is seen in all four frames but acted on once: a second reset would mean that
  // each frame switches anew. The driver still runs four times, as the new motion already drives
  // in the frame that takes it over.
  EXPECT_EQ(std::count(recent.begin(), recent.end(), "ResetAll false"), 1);
  EXPECT_EQ(calls["UpdateHalfBody"], 4);

  EXPECT_TRUE(core::SetScriptValue(value::Value(logic), "animationIndex", value::Int(3)));
  Frames(*logic, 12);  // clip 3 ends: back to the default, shown in the inspector's index
  EXPECT_EQ(logic->CurrentIndex(), 0);
  // The property has to follow the fallback. If it stayed at 3, the next update would ask for the
  // ended clip again.
  EXPECT_EQ(logic->AnimationIndex(), 0);
}

TEST_F(Motion, MinusTwoResetsAndStopsLikeMinusOneAndThenDrivesNothing) {
  auto logic = Build(1);
  Frames(*logic, 2);
  ASSERT_TRUE(sw->IsRunning());
  LogCapture log;
  logic->PlayAnimation(-2);
  EXPECT_FALSE(sw->IsRunning());
  EXPECT_EQ(sw->CurrentState(), nullptr);
  EXPECT_EQ(animation->RecentCalls().back(), "ResetAll false");
  // A copy of the whole map, so the comparison covers the head, half-body and hand operations at
  // once.
  const auto before = calls;
  Frames(*logic, 3);
  EXPECT_EQ(calls, before);
  // Driving nothing is an accepted state, so neither the switch to it nor the idle frames may log
  // anything.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Motion, OneFrameOfAClipIsShownPausedAndAnInvalidClipFallsBackToTheDefaultsFirstFrame) {
  auto logic = Build(1);
  // One frame gets the default clip's machine running, so the stop expected below is a real
  // change.
  Frames(*logic, 1);
  logic->PlayAnimationFrame(3, 4);
  EXPECT_FALSE(sw->IsRunning());
  EXPECT_EQ(animation->GetCurrentAnimationName(), "a3");
  EXPECT_EQ(animation->GetCurrentFrameID(), 4);
  EXPECT_NE(animation->GetAnimationStatus(), tamrixcore::AS_PLAYING);

  // 0 and 4 lie just outside the three clips, and -3 is below the special motions. For each, the
  // requested frame 7 is dropped along with the index: the default clip 1 is shown at its frame 1.
  for (std::int64_t bad : {0, 4, -3}) {
    LogCapture log;
    logic->PlayAnimationFrame(bad, 7);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "vtuber MotionSwitchLogic PlayAnimationFrame Error aniIdx"))
        << bad;
    EXPECT_EQ(animation->GetCurrentAnimationName(), "a1");
    EXPECT_EQ(animation->GetCurrentFrameID(), 1);
    EXPECT_NE(animation->GetAnimationStatus(), tamrixcore::AS_PLAYING);
    EXPECT_EQ(logic->CurrentIndex(), 1);
  }
}

TEST_F(Motion, EachMissingPieceGivesItsWarningAndNoCrash) {
  const struct {
    const char* name;
    Drivers with;
    std::int64_t motion;
    const char* warning;
    std::size_t count;  // from one switch and two frames
  } cases[] = {
      {"no animation switch",
       {.animationSwitch = false},
       0,
       "MotionSwitchLogic AnimationSwitchScript is nil",
       2},
      {"switch without a machine", {.animation = false}, 0, "AnimationSwitchScript is not Inited!", 1},
      {"no hand driver", {.hand = false}, -1, "halfBodyPoseDriverScript or handPose3DriverScript is nil", 2},
      {"no half-body driver",
       {.halfBody = false},
       -1,
       "halfBodyPoseDriverScript or handPose3DriverScript is nil",
       2},
      {"no head driver", {.head = false}, 0, "headDriverScript is nil", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Build() sets this only when a component is wanted. Left over from the previous case, it
    // would still be stepped by Frames().
    animation = nullptr;
    auto logic = Build(0, c.with);
    // This frame runs before the capture, so its warnings are not part of the expected counts.
    Frames(*logic, 1);
    LogCapture log;
    logic->PlayAnimation(c.motion);
    Frames(*logic, 2);
    EXPECT_EQ(log.Count(c.warning), c.count);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
    // The restores and the single-frame request have no expectations of their own; they only have
    // to return with the part absent.
    logic->RestoreHeadBones();
    logic->RestoreHandBones();
    logic->RestoreHalfBoneBones();
    logic->PlayAnimationFrame(2, 3);
  }
  // The counts add up over all cases. Zero shows that the half-body driver is not run alone: in
  // the case without a hand driver it was present and index -1 was asked for.
  EXPECT_EQ(calls["UpdateHalfBody"], 0);
}

TEST_F(Motion, TheBoneListsAreFixed) {
  EXPECT_EQ(HalfBodyBones().size(), 6u);
  EXPECT_EQ(HeadBones(), (std::vector<std::string>{"Head", "HeadSke", "Spine1", "Spine2", "Spine3"}));
  // Each side has the hand itself and five fingers of four joints, 1 + 5 x 4 = 21, and two sides
  // make 42. The right side fills 0 to 20, the left 21 to 41.
  ASSERT_EQ(HandBones().size(), 42u);
  EXPECT_EQ(HandBones()[0], "RightHand");
  EXPECT_EQ(HandBones()[1], "RightHandThumb1");
  EXPECT_EQ(HandBones()[20], "RightHandPinky4");
  EXPECT_EQ(HandBones()[21], "LeftHand");
  EXPECT_EQ(HandBones()[41], "LeftHandPinky4");
}

TEST_F(Motion, HeadBonesAreRestoredOnRequestOnly) {
  auto logic = Build(0);
  Frames(*logic, 1);
  // The head bones are moved after the first frame, when the logic already holds their tilted
  // pose.
  Track(head, {"HeadNode", "Spine2"});
  logic->PlayAnimation(-1);
  logic->PlayAnimation(0);
  // Passing through -1 and back to 0 leaves the head as tracked, unlike the arms and hands, which
  // come back when a clip starts from tracking and ends.
  EXPECT_EQ(Rotation(head, "HeadNode"), kTracked);
  logic->RestoreHeadBones();
  EXPECT_EQ(Rotation(head, "HeadNode"), kTilted);
  EXPECT_EQ(Rotation(head, "Spine2"), kTilted);
}

}  // namespace
}  // namespace glimmora::behaviors::animation
