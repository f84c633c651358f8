// SkeletonNode: its four set-ups, joints handed out as views, retargets and two-bone kinematics.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "model_fixture.h"
#include "platform/meshfile/mesh_file.h"
#include "render/nodes/skeleton_node.h"

namespace glimmora::render {
namespace {

// Adds a 100-frame clip to the model files. Its last frame is 99, and that differs from the 59 of
// bend.animation, so the results show which clip or count was used.
class SkeletonTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    std::string error;
    ASSERT_TRUE(meshfile::WriteFileBytes(File("long.animation"),
                                         meshfile::EncodeKeyFrames(testing::BendKeyFrames(100)), error));
  }
  // Dereferences animation, which is null for a skeleton set up without one, so the tests assert
  // it first.
  static std::pair<double, double> Interval(const SkeletonNode& s) {
    return s.animation->GetAnimationInterval();
  }
};

// The recorded count of 100 limits the interval to 0 to 99: -1 rises to 0 and 500 falls to 99. An
// animation without scale also sets SkinningKind to 1, while the bare skeleton stays at 0.
TEST_F(SkeletonTest, SingleAnimationRecordsItsFramesAndClampsTheInterval) {
  SkeletonNode s;
  s.SetSkeletonAndAnims(File("box.skeleton"), AnimationInfo{File("long.animation"), false, 100});
  ASSERT_TRUE(s.animation);
  EXPECT_EQ(s.GetFrameCount(), 100);
  EXPECT_EQ(s.skeleton->SkinningKind, 1);
  s.SetAnimationInterval(-1, 500);
  EXPECT_EQ(Interval(s), std::make_pair(0.0, 99.0));
  EXPECT_EQ(s.GetJointNames(), (std::vector<std::string>{"root", "tip"}));
  EXPECT_EQ(s.GetBoneRoots(), (std::vector<std::string>{"root"}));

  SkeletonNode bare;
  bare.SetSkeletonAndAnims(File("box.skeleton"), std::nullopt);
  EXPECT_EQ(bare.animation, nullptr);
  EXPECT_EQ(bare.skeleton->SkinningKind, 0);
  EXPECT_EQ(bare.UpdateAnimation(1), tamrixcore::AS_STOP);
  bare.SetAnimationInterval(0, 10);  // ignored without an animation
}

// The interval of each listed animation is applied in turn, so the 40 frames of the last entry
// leave 0 to 39 although its file holds 100.
TEST_F(SkeletonTest, ListSetUpLeavesTheLastIntervalAndRecordsNoFrameCount) {
  SkeletonNode s;
  s.SetSkeletonAndAnims2(File("box.skeleton"),
                         std::vector<AnimationInfo>{{File("long.animation"), false, 100},
                                                    {File("bend.animation"), false, 60},
                                                    {File("long.animation"), false, 40}},
                         /*hasScale=*/true);
  ASSERT_TRUE(s.animation);
  // The entries all say no scale, so it is the separate hasScale argument that decides the
  // skinning kind here.
  EXPECT_EQ(s.skeleton->SkinningKind, 0);
  EXPECT_EQ(Interval(s), std::make_pair(0.0, 39.0));
  EXPECT_FALSE(s.framecount);
  EXPECT_EQ(s.GetFrameCount(), 0);
  s.SetAnimationInterval(-1, 500);  // nothing of its own to clamp to: the clip's end holds
  EXPECT_EQ(Interval(s), std::make_pair(0.0, 99.0));
}

// The first path becomes current, and an animation's name is its full path as passed in. As in the
// list set-up, the frame counts given do not reach framecount.
TEST_F(SkeletonTest, PathListSetUpMakesTheFirstAnimationTheDefault) {
  SkeletonNode s;
  s.CreateResource(File("box.skeleton"), 1, {{File("bend.animation"), 60}, {File("long.animation"), 100}});
  ASSERT_TRUE(s.animation);
  EXPECT_EQ(s.animation->GetCurrentAnimationName(), File("bend.animation"));
  EXPECT_EQ(s.animation->GetAnimationNames().size(), 2u);
  EXPECT_FALSE(s.framecount);
}

// The first pair describes this skeleton and the second the source. The source's 100 frames are
// reported, and this skeleton's own bend.animation gets no component.
TEST_F(SkeletonTest, RetargetPlaysTheOtherModelsKeyFramesWithoutAnAnimationComponent) {
  SkeletonNode s;
  s.SetRetargetSkeletonAndAnims(File("box.skeleton"), AnimationInfo{File("bend.animation"), false, 60},
                                File("box.skeleton"), AnimationInfo{File("long.animation"), true, 100});
  EXPECT_EQ(s.animation, nullptr);
  EXPECT_EQ(s.GetFrameCount(), 100);
  EXPECT_EQ(s.skeleton->RetargetFrameCount(), 100u);
  auto tip = s.GetJoint("tip");
  ASSERT_TRUE(tip);
  const maths::Quaternion before = tip->trans->GetLocalRotation();
  s.skeleton->Update(1.0);
  // One second plays 30 frames of a clip that bends 90 degrees over 99 steps: 90 * 30 / 99 is
  // about 27.3 degrees. Multiplying by the inverse of the earlier rotation removes the joint's
  // starting pose from the measured angle.
  EXPECT_NEAR(glm::angle(tip->trans->GetLocalRotation() * glm::inverse(before)),
              glm::radians(90.0f * 30 / 99), 1e-3f);
}

TEST_F(SkeletonTest, JointsAreViewsOverTheOneJointNodeAndUnknownJointsAreLogged) {
  SkeletonNode s;
  s.SetSkeletonAndAnims(File("box.skeleton"), std::nullopt);
  auto a = s.GetJoint("tip"), b = s.GetJoint("tip");
  ASSERT_TRUE(a && b);
  // Two calls give two view objects over one joint node, so joints must be compared by node and
  // not by view.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->node, b->node);
  EXPECT_TRUE(a->IsView());
  EXPECT_EQ(a->GetLocalPosition(), maths::vector3(0.0f));
  // Written through one view, then read through the other and through the skeleton's own joint,
  // which shows that no view keeps a separate transform.
  a->trans->SetLocalPosition({0, 2, 0});
  EXPECT_EQ(b->trans->GetLocalPosition(), maths::vector3(0, 2, 0));
  EXPECT_EQ(s.skeleton->GetJoint("tip")
                ->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM)
                ->GetLocalPosition(),
            maths::vector3(0, 2, 0));
  a->Destroy();  // a view deletes nothing
  EXPECT_NE(s.skeleton->GetJoint("tip"), nullptr);

  corelib::LogCapture log;
  EXPECT_EQ(s.GetJoint("nope"), nullptr);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "unkown joint with name 'nope'"));
}

TEST_F(SkeletonTest, KinematicsIsOneComponentAndBringsTheEffectorToItsTarget) {
  meshfile::Skeleton leg;
  for (const char* name : {"hip", "knee", "foot"}) {
    meshfile::Joint j;
    j.name = name;
    // The parent is the joint added just before: -1 for the hip, then 0 and 1. The cast comes
    // before the subtraction because an unsigned size of 0 would wrap around.
    j.parent = static_cast<int>(leg.joints.size()) - 1;
    // The hip sits at the origin and the other two each lie one unit below their parent, which
    // makes a leg of length 2.
    j.translation = leg.joints.empty() ? maths::vector3(0.0f) : maths::vector3(0, -1, 0);
    leg.joints.push_back(j);
  }
  std::string error;
  ASSERT_TRUE(meshfile::WriteFileBytes(File("leg.skeleton"), meshfile::EncodeSkeleton(leg), error));
  SkeletonNode s;
  s.SetSkeletonAndAnims(File("leg.skeleton"), std::nullopt);
  // The kinematics component comes into being with the first CreateJoint, so until then the calls
  // have nothing to work on and answer false.
  EXPECT_FALSE(s.SetTarget("foot", {0, 0, 0}));  // before the first CreateJoint: none
  EXPECT_FALSE(s.UpdateKinematics());
  for (const char* name : {"hip", "knee", "foot"}) EXPECT_TRUE(s.CreateJoint(name, 0, 170));
  auto first = s.ik;
  EXPECT_TRUE(s.CreateJoint("hip", 0, 170));
  EXPECT_EQ(s.ik, first);
  int kinematics = 0;
  // Adds one for each matching component. It confirms on the node itself that the four CreateJoint
  // calls that succeeded share a single component.
  for (const auto& c : s.node->GetComponents())
    kinematics += c->GetComponentType() == tamrixcore::CT_KINEMATICS;
  EXPECT_EQ(kinematics, 1);
  EXPECT_FALSE(s.CreateJoint("elbow", 0, 170));
  // Root, links and effector are declared before BuildKinematics, which turns them into the one
  // chain checked below.
  EXPECT_EQ(s.SetRootJoint("hip"), true);
  EXPECT_EQ(s.LinkJoints("hip", "knee"), true);
  EXPECT_EQ(s.LinkJoints("knee", "foot"), true);
  EXPECT_EQ(s.CreateEffector("foot"), true);
  s.BuildKinematics();
  ASSERT_EQ(s.ik->Chains().size(), 1u);

  // About 1.54 units from the hip, the square root of 0.36 + 1.96 + 0.04, so a leg of length 2 can
  // reach it by bending.
  const maths::vector3 target(0.6f, -1.4f, 0.2f);
  EXPECT_EQ(s.SetTarget("foot", target), true);
  EXPECT_EQ(s.UpdateKinematics(), true);
  auto foot = s.GetJoint("foot");
  const maths::vector3 reached = foot->trans->GetWorldPosition();
  EXPECT_NEAR(glm::length(reached - target), 0.0f, 1e-3f)
      << reached.x << " " << reached.y << " " << reached.z;
  // Out of reach: the leg stretches towards it.
  EXPECT_EQ(s.SetTarget("foot", {0, -5, 0}), true);
  s.UpdateKinematics();
  // The foot view was taken before this second solve and still reads the current pose. Straight
  // down, the two unit bones end at y = -2 although the target lies at -5.
  EXPECT_NEAR(foot->trans->GetWorldPosition().y, -2.0f, 1e-2f);
}

}  // namespace
}  // namespace glimmora::render
