// SkeletonNode: the bind pose, the pose from 14 points (body frame, root, spine twist, limbs), the
// arm-twist correction, twist bones, the current pose, joint views, its resource and key frames, and
// degenerate points that must neither reach a transform as NaN nor move the bones they cannot aim.
#include "avatar/halvine3d/model/skeleton_node.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "avatar/halvine3d/model/util.h"
#include "maths/row_products.h"
#include "platform/corelib/log.h"
#include "platform/meshfile/mesh_file.h"
#include "rig_fixture.h"
#include "testing/model_assets.h"

namespace glimmora::avatar::halvine3d {
namespace {

using maths::Quaternion;
using maths::vector3;

// Places in the lists of 14 points and pose bones. An arm takes three places in a row, upper arm,
// forearm, hand, so `upper + 1` is the elbow and `upper + 2` the hand on either side.
constexpr int kRightUpper = 0, kRightFore = 1, kRightHand = 2, kLeftUpper = 3, kRightHip = 6, kLeftHip = 9;

// Equal rotations up to sign, component by component.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tolerance) {
  // q and -q turn a vector alike but differ in all four components, so the distance is taken to b
  // and to -b and the smaller one counts. For a = (1, 0, 0, 0) and b = (-1, 0, 0, 0) the
  // difference is 2 and the sum 0, so they are equal.
  const glm::vec4 pa(a.w, a.x, a.y, a.z), pb(b.w, b.x, b.y, b.z);
  const float difference = std::min(glm::length(pa - pb), glm::length(pa + pb));
  if (difference <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "rotations differ by " << difference << ": (" << a.w << ", " << a.x << ", " << a.y << ", " << a.z
         << ") and (" << b.w << ", " << b.x << ", " << b.y << ", " << b.z << ")";
}

::testing::AssertionResult Near(const vector3& a, const vector3& b, float tolerance) {
  // A NaN in either vector makes the distance NaN, and the comparison is then false, so such a
  // pair is reported as different.
  if (glm::length(a - b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x
                                       << ", " << b.y << ", " << b.z << ")";
}

bool Finite(const Quaternion& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}
bool Finite(const vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Turns point `moved` about point `pivot` by `degrees` about `axis`.
vector3 TurnedAbout(const vector3& moved, const vector3& pivot, float degrees, const vector3& axis) {
  // The pivot is moved to the origin for the turn and back afterwards. The point (0.2, 0, 0)
  // turned 90 degrees about z around the origin becomes (0, 0.2, 0). The axis may have any length
  // but zero, since it is normalised here.
  return pivot + glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * (moved - pivot);
}

using SkeletonNodeTest = RigTest;

// The bind pose is the reference for later frames, so points read from it must give identity at
// the root and leave each joint where it was.
TEST_F(SkeletonNodeTest, BindPoseRecordsEveryPoseBoneAndAnIdentityRotationForTheBindPoints) {
  auto node = MakeSkeleton();
  for (int i = 0; i < kPoseBones; ++i) {
    ASSERT_TRUE(node->Tpos[i]) << i + 1;
    // A 0 in `children` marks a bone that has no other bone to point at. Such a bone has a bind
    // position but no direction, and so no rotation to aim it from.
    EXPECT_EQ(node->Trot[i].has_value(), SkeletonNode::children[i] != 0) << i + 1;
    EXPECT_EQ(node->Tdir[i].has_value(), SkeletonNode::children[i] != 0) << i + 1;
  }
  EXPECT_TRUE(Near(*node->Tpos[kRightHip], {-0.1f, 1, 0}, 1e-6f));
  EXPECT_TRUE(Near(node->TBody[0], {1, 0, 0}, 1e-6f));   // shoulder line
  EXPECT_TRUE(Near(node->TBody[1], {1, 0, 0}, 1e-6f));   // hip line
  EXPECT_TRUE(Near(node->TBody[2], {0, -1, 0}, 1e-6f));  // torso, downwards
  EXPECT_EQ(node->TBodyRot.size(), 6u);                  // root, head, four spine bones

  // Taken before posing, because UpdateSkeleton() writes into the same joints.
  const auto before = JointStates(*node);
  // With no camera translation the root keeps its place, so positions can be compared as well as
  // rotations.
  const auto pose = node->UpdateSkeleton(BindPoints(*node), std::nullopt);
  EXPECT_TRUE(SameRotation(pose.rootRotation, Quaternion(1, 0, 0, 0), 1e-5f));
  EXPECT_TRUE(SameRotation(node->RootRot, Quaternion(1, 0, 0, 0), 1e-5f));
  const auto after = JointStates(*node);
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t j = 0; j < before.size(); ++j) {
    EXPECT_TRUE(SameRotation(before[j].first, after[j].first, 1e-5f)) << node->GetJointNames()[j];
    EXPECT_TRUE(Near(before[j].second, after[j].second, 1e-5f)) << node->GetJointNames()[j];
  }
  ASSERT_EQ(pose.positions.size(), 14u);
  for (int i = 0; i < kPoseBones; ++i)
    EXPECT_TRUE(Near(pose.positions.at(PoseBoneNames()[i]), *node->Tpos[i], 1e-5f)) << i + 1;
}

// The answered positions read as a map of the names the bones have when the node poses them: in name
// order, each the world position of the joint of that name. Names changed after a frame are answered
// from the next frame on, and an earlier answer keeps the names it was given.
TEST_F(SkeletonNodeTest, AnsweredPositionsFollowTheNamesTheBonesHaveWhenPosed) {
  auto node = MakeSkeleton();
  // Compares an answer with the joints as they stand now, so it has to be called before the node
  // is posed differently.
  const auto expectJointPositions = [&](const SkeletonNode::Pose& pose,
                                        const std::vector<std::string>& names) {
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> listed;
    for (const auto& [name, at] : pose.positions) {
      listed.push_back(name);
      // The stored position must be that of the joint the name finds now, which ties a name to its
      // own bone and not merely to its place in the list.
      EXPECT_TRUE(Near(at, node->GetJoint(name)->GetWorldPosition(), 1e-6f)) << name;
      // The same address shows that a lookup by name reaches the very element met in the
      // iteration, not a copy.
      EXPECT_EQ(&pose.positions.at(name), &at) << name;
    }
    EXPECT_EQ(listed, sorted);
  };
  std::vector<vector3> points = BindPoints(*node);
  // The hand leaves its bind position, so an answer with bind positions would fail here.
  points[kRightHand] = TurnedAbout(points[kRightHand], points[kRightFore], 60.0f, {0, 0, 1});
  const auto first = node->UpdateSkeleton(points, std::nullopt);
  expectJointPositions(first, PoseBoneNames());
  // A name that was not posed throws, as a lookup with `at` in a standard map does.
  EXPECT_THROW((void)first.positions.at("Spine4"), std::out_of_range);

  std::vector<std::string> renamed = PoseBoneNames();
  renamed[13] = "Spine4";  // the head end, a bone without a child, read from another joint
  // The names change without a new BindPose(), so the next frame must pick them up by itself.
  node->SetPoseEstimateBoneNames("Hips", SpineNames(), renamed);
  const auto second = node->UpdateSkeleton(points, std::nullopt);
  expectJointPositions(second, renamed);
  EXPECT_EQ(second.positions.count("HeadEnd"), 0u);
  // The first answer is examined again after the rename and the second frame, to show that neither
  // has altered it.
  EXPECT_EQ(first.positions.count("HeadEnd"), 1u);
  EXPECT_EQ(first.positions.count("Spine4"), 0u);
}

TEST_F(SkeletonNodeTest, BindPoseLogsTheHipLineTheTorsoDirectionAndThenAtInitGo) {
  // Built by hand so that the capture starts right before BindPose(). The names and the resource
  // must come first, since the bind pose looks the named bones up in the loaded skeleton.
  auto node = std::make_shared<SkeletonNode>();
  node->SetPoseEstimateBoneNames("Hips", SpineNames(), PoseBoneNames());
  node->CreateResource(skeletonPath, 1, "", {});
  corelib::LogCapture log;
  node->BindPose();
  const auto lines = log.Lines();
  // Exactly three lines, so any further message during the bind pose fails the case.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "(1, 0, 0)");
  EXPECT_EQ(lines[1].text, "(0, -1, 0)");
  EXPECT_EQ(lines[2].text, "AT INIT GO");
}

// The translation comes in millimetres and the skeleton is in metres: (-250, 500, 3000) puts the
// root at (-0.25, 0.5, 3). Without one the root stays at its bind height, (0, 1, 0).
TEST_F(SkeletonNodeTest, CameraTranslationInMillimetresPlacesTheRoot) {
  struct Case {
    const char* name;
    std::optional<vector3> cameraT;
    vector3 root;
  };
  const Case cases[] = {
      {"given", vector3(0, 1000, 1000), {0, 1, 1}},
      {"another", vector3(-250, 500, 3000), {-0.25f, 0.5f, 3}},
      {"absent", std::nullopt, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    // A fresh node per case, so the root position of one case cannot carry over into the next.
    auto node = MakeSkeleton();
    node->UpdateSkeleton(BindPoints(*node), c.cameraT);
    EXPECT_TRUE(Near(node->GetJoint("Hips")->GetWorldPosition(), c.root, 1e-5f)) << c.name;
  }
}

TEST_F(SkeletonNodeTest, AShoulderTwistSpreadsEvenlyUpTheSpine) {
  auto node = MakeSkeleton();
  std::vector<vector3> points = BindPoints(*node);
  const vector3 axisPoint(0, 0, 0);
  // The shoulder line runs between the two upper arm points, so turning just these twists the
  // chest against the hips. The hip points stay, and with them the root.
  for (int i : {kRightUpper, kLeftUpper}) points[i] = TurnedAbout(points[i], axisPoint, 40, {0, 1, 0});
  node->UpdateSkeleton(points, std::nullopt);
  EXPECT_TRUE(SameRotation(node->RootRot, Quaternion(1, 0, 0, 0), 1e-5f));
  // The 40 degrees are shared by four bones at 10 each. World rotations add up along the chain, so
  // they read 10, 20, 30 and 40 from the lowest bone to the highest.
  const double expected[] = {10, 20, 30, 40};
  for (int k = 0; k < 4; ++k) {
    const Quaternion q = node->GetJoint(SpineNames()[k])->GetWorldRotation();  // bind: identity
    EXPECT_NEAR(AngleBetween(q, Quaternion(1, 0, 0, 0)), expected[k], 0.05) << SpineNames()[k];
    // The angle above has no direction, so this check adds the axis and the sense of the turn.
    EXPECT_TRUE(SameRotation(
        q, glm::angleAxis(glm::radians(static_cast<float>(expected[k])), vector3(0, 1, 0)), 1e-4f))
        << SpineNames()[k];
  }
}

// The expected rotation is worked out with Eigen instead of the project's own maths, so a mistake
// in the order of products cannot cancel itself out.
TEST_F(SkeletonNodeTest, AForearmTurnedByAPointTakesTheRotationPredictedFromTheBindPose) {
  // The whole body turned 30 degrees about the vertical, and then the right hand's point turned 90
  // degrees about z around the right forearm's point.
  auto node = MakeSkeleton();
  const std::vector<vector3> bind = BindPoints(*node);
  std::vector<vector3> points;
  for (const vector3& p : bind) points.push_back(TurnedAbout(p, {0, 0, 0}, 30, {0, 1, 0}));
  // Done after the body turn and around the forearm point where that turn left it, so the bone
  // keeps its length.
  points[kRightHand] = TurnedAbout(points[kRightHand], points[kRightFore], 90, {0, 0, 1});
  // Copied before the frame, as the rotation the forearm has at bind.
  const Quaternion bindRotation = *node->Trot[kRightFore];
  node->UpdateSkeleton(points, std::nullopt);

  auto eigen = [](const vector3& v) { return Eigen::Vector3d(v.x, v.y, v.z); };
  const Eigen::Quaterniond root(Eigen::AngleAxisd(30.0 * M_PI / 180.0, Eigen::Vector3d::UnitY()));
  const Eigen::Vector3d bindDirection = (eigen(bind[kRightHand]) - eigen(bind[kRightFore])).normalized();
  const Eigen::Vector3d direction = (eigen(points[kRightHand]) - eigen(points[kRightFore])).normalized();
  // The shortest turn from the bind direction, already carried along by the root, to the direction
  // the points ask for.
  const Eigen::Quaterniond arc = Eigen::Quaterniond::FromTwoVectors(root * bindDirection, direction);
  const Eigen::Quaterniond trot(bindRotation.w, bindRotation.x, bindRotation.y, bindRotation.z);
  // Trot first, then the root rotation, then the arc: Eigen's product applies its right operand first.
  const Eigen::Quaterniond expected = arc * root * trot;

  EXPECT_TRUE(SameRotation(node->RootRot, Quaternion(root.w(), root.x(), root.y(), root.z()), 1e-4f));
  const Quaternion got = node->GetJoint("RForeArm")->GetWorldRotation();
  EXPECT_TRUE(SameRotation(got,
                           Quaternion(static_cast<float>(expected.w()), static_cast<float>(expected.x()),
                                      static_cast<float>(expected.y()), static_cast<float>(expected.z())),
                           1e-4f));
  // The bone now points at the hand's point.
  const vector3 hand = node->GetJoint("RHand")->GetWorldPosition();
  // Independent of the quaternion above: whatever the twist about its length, the bone has to aim
  // at the hand's point.
  const vector3 fore = node->GetJoint("RForeArm")->GetWorldPosition();
  EXPECT_TRUE(
      Near(glm::normalize(hand - fore), glm::normalize(points[kRightHand] - points[kRightFore]), 1e-4f));
}

// Two bones in line define no bend axis, and close to that the axis is mostly noise. The
// correction therefore skips an arm within 5.13 degrees of straight or of folded back and restores
// the axis in between.
TEST_F(SkeletonNodeTest, ArmTwistRestoresTheBendAxisOnlyWhereTheArmIsBent) {
  struct Case {
    const char* name;
    bool left;
    float degrees;  // the forearm's point turned about `axis` around the elbow, from straight
    vector3 axis;
    bool corrected;
  };
  // The angles lie on both sides of the limit: 5 degrees is under it, 176 and 175 are 4 and 5
  // degrees short of folded, and the rest, from 50 to 80 either way, are clearly bent.
  const Case cases[] = {
      {"right straight", false, 0.0f, {0, 1, 0}, false},
      {"right within 5.13 degrees of straight", false, 5.0f, {0, 1, 0}, false},
      {"right folded back", false, 176.0f, {0, 1, 0}, false},
      {"right bent the way it bends at rest", false, -70.0f, {0, 1, 0}, true},
      {"right bent the other way", false, 70.0f, {0, 1, 0}, true},
      {"right bent downwards", false, 80.0f, {0, 0, 1}, true},
      {"right bent upwards and back", false, 50.0f, {1, 1, 1}, true},
      {"left bent", true, 70.0f, {0, 1, 0}, true},
      {"left bent the other way", true, -70.0f, {0, 1, 0}, true},
      {"left within 5.13 degrees of folded", true, 175.0f, {0, 0, 1}, false},
  };
  for (const Case& c : cases) {
    auto node = MakeSkeleton();
    std::vector<vector3> points = BindPoints(*node);
    const int upper = c.left ? kLeftUpper : kRightUpper;
    const vector3 along = glm::normalize(points[upper + 1] - points[upper]);
    // A hand point 0.2 beyond the elbow in line with the upper arm, which is the arm at 0 degrees.
    const vector3 straight = points[upper + 1] + along * 0.2f;
    points[upper + 2] = TurnedAbout(straight, points[upper + 1], c.degrees, c.axis);
    node->UpdateSkeleton(points, std::nullopt);
    auto upperBone = node->GetJoint(PoseBoneNames()[upper]);
    auto foreBone = node->GetJoint(PoseBoneNames()[upper + 1]);
    // Read after posing and before the correction, so the difference is the work of
    // CorrectArmsTwist() alone.
    const Quaternion upperBefore = upperBone->GetWorldRotation(), foreBefore = foreBone->GetWorldRotation();
    const vector3 handBefore = node->GetJoint(PoseBoneNames()[upper + 2])->GetWorldPosition();

    node->CorrectArmsTwist();
    // The four bend axes exist even when the arm in question is left as it is: they come from the
    // bind pose, not from this frame.
    ASSERT_TRUE(node->rightElbowAxis0 && node->rightElbowAxis1 && node->leftElbowAxis0 &&
                node->leftElbowAxis1);
    const Quaternion upperAfter = upperBone->GetWorldRotation(), foreAfter = foreBone->GetWorldRotation();
    // A turn about the bones' own lengths: the hand stays where it was.
    EXPECT_TRUE(Near(node->GetJoint(PoseBoneNames()[upper + 2])->GetWorldPosition(), handBefore, 1e-4f))
        << c.name;
    // Here the rotations must be unchanged to 1e-6, tighter than the checks for a corrected arm,
    // since nothing may have been applied.
    if (!c.corrected) {
      EXPECT_TRUE(SameRotation(upperAfter, upperBefore, 1e-6f)) << c.name;
      EXPECT_TRUE(SameRotation(foreAfter, foreBefore, 1e-6f)) << c.name;
      continue;
    }
    // The bend axis is square to both bones: upper arm direction cross forearm direction. An upper
    // arm along x with a forearm along y gives z. The length has to be brought back to 1, because
    // it is the sine of the bend.
    vector3 e = glm::normalize(glm::cross(glm::normalize(points[upper + 1] - points[upper]),
                                          glm::normalize(points[upper + 2] - points[upper + 1])));
    // The left arm uses the opposite sign, so its target axis is the negated product.
    if (c.left) e = -e;
    const vector3 axis0 = *(c.left ? node->leftElbowAxis0 : node->rightElbowAxis0);
    const vector3 axis1 = *(c.left ? node->leftElbowAxis1 : node->rightElbowAxis1);
    // The stored axes are in the frames of their own bones, the first for the upper arm and the
    // second for the forearm. Turned by the bone's world rotation, each must land on `e`.
    EXPECT_TRUE(Near(upperAfter * axis0, e, 1e-4f)) << c.name;
    EXPECT_TRUE(Near(foreAfter * axis1, e, 1e-4f)) << c.name;
  }
}

// At rest both later steps must have nothing to do. An offset left by either would show in every
// frame.
TEST_F(SkeletonNodeTest, TheBindPoseAfterTheArmTwistIsTheBindPose) {
  auto node = MakeSkeleton();
  const auto before = JointStates(*node);
  node->UpdateSkeleton(BindPoints(*node), std::nullopt);
  // The twist bones copy the arm bones, so the arms are corrected before they are copied.
  node->CorrectArmsTwist();
  node->UpdateTwist();
  const auto after = JointStates(*node);
  for (std::size_t j = 0; j < before.size(); ++j)
    EXPECT_TRUE(SameRotation(before[j].first, after[j].first, 1e-5f)) << node->GetJointNames()[j];
}

TEST_F(SkeletonNodeTest, TwistBonesCopyTheirPoseBonesAndAnEmptyEntryMakesNone) {
  auto node = MakeSkeleton();
  std::vector<vector3> points = BindPoints(*node);
  // A slanted axis turns the whole body about all three directions, so a copy that misses a
  // component would be noticed.
  for (vector3& p : points) p = TurnedAbout(p, {0, 1, 0}, 25, {1, 0, 1});
  points[kRightHand] = TurnedAbout(points[kRightHand], points[kRightFore], 40, {0, 0, 1});
  const Quaternion handBefore = node->GetJoint("RHand")->GetWorldRotation();
  node->UpdateSkeleton(points, std::nullopt);
  const Quaternion handPosed = node->GetJoint("RHand")->GetWorldRotation();
  node->UpdateTwist();
  for (int i = 0; i < kPoseBones; ++i) {
    // The twist names run parallel to the pose bones: entry i follows pose bone i, and an empty
    // name means that bone has no twist bone.
    const std::string twist = TwistNames()[i];
    if (twist.empty()) continue;
    // Compared in world space, because a twist bone and its pose bone need not share a parent.
    EXPECT_TRUE(SameRotation(node->GetJoint(twist)->GetWorldRotation(),
                             node->GetJoint(PoseBoneNames()[i])->GetWorldRotation(), 1e-5f))
        << twist;
  }
  // The hand has no twist entry: its rotation is its pose rotation still (and it moved with the arm).
  EXPECT_TRUE(SameRotation(node->GetJoint("RHand")->GetWorldRotation(), handPosed, 1e-6f));
  // Guards the check above: the hand really turned in this frame, so keeping its rotation means
  // something.
  EXPECT_FALSE(SameRotation(handPosed, handBefore, 1e-3f));
}

// The hips are 0.1 to either side of their middle, so they read -0.1 and 0.1 in x with zero
// height, although the camera translation puts the root at (0.3, 2, -0.4).
TEST_F(SkeletonNodeTest, CurrentPoseIsRelativeToTheMiddleOfTheHips) {
  auto node = MakeSkeleton();
  node->UpdateSkeleton(BindPoints(*node),
                       vector3(300, 2000, -400));  // the root moved: nothing relative changes
  const auto pose = node->GetCurrentPose();
  ASSERT_EQ(pose.size(), 14u);
  EXPECT_TRUE(Near(pose[kRightHip], {-0.1f, 0, 0}, 1e-5f));
  EXPECT_TRUE(Near(pose[kLeftHip], {0.1f, 0, 0}, 1e-5f));
  EXPECT_TRUE(Near(pose[12], {0, 0.55f, 0}, 1e-5f));  // the head
}

TEST_F(SkeletonNodeTest, TargetsNameEveryPoseBonesTransformAndTheRootRotation) {
  auto node = MakeSkeleton();
  std::vector<vector3> points = BindPoints(*node);
  // The whole body turns about the vertical, so the root rotation alone must carry the 60 degrees.
  for (vector3& p : points) p = TurnedAbout(p, {0, 0, 0}, 60, {0, 1, 0});
  node->UpdateSkeleton(points, std::nullopt);
  const auto [targets, root] = node->GetTargets();
  ASSERT_EQ(targets.size(), 14u);
  for (const std::string& name : PoseBoneNames())
    EXPECT_EQ(targets.at(name), node->GetJoint(name)->trans) << name;
  EXPECT_TRUE(SameRotation(root, glm::angleAxis(glm::radians(60.0f), vector3(0, 1, 0)), 1e-5f));
}

TEST_F(SkeletonNodeTest, JointViewsAreCachedAndAMissIsLoggedEveryTime) {
  auto node = MakeSkeleton();
  auto first = node->GetJoint("RForeArm");
  ASSERT_TRUE(first);
  // The second call returns the same object, so callers may keep a view and compare it.
  EXPECT_EQ(node->GetJoint("RForeArm"), first);
  EXPECT_EQ(first->node, node->skeleton->GetJoint("RForeArm"));
  EXPECT_TRUE(first->IsView());
  // The view starts with no offset of its own.
  EXPECT_EQ(first->GetLocalPosition(), vector3(0.0f));

  corelib::LogCapture log;
  EXPECT_EQ(node->GetJoint("Tail"), nullptr);
  // Asked twice on purpose: a miss must be reported again, not remembered as a null entry in the
  // map.
  EXPECT_EQ(node->GetJoint("Tail"), nullptr);
  EXPECT_EQ(log.Count("unkown joint with name 'Tail'"), 2u);
  EXPECT_EQ(node->namejointmap.count("Tail"), 0u);
}

// One missing bone must cost just that bone and the one aiming at it. The other 13 are posed and
// answered as usual.
TEST_F(SkeletonNodeTest, AConfiguredBoneTheSkeletonLacksIsLoggedAndSkipped) {
  auto node = std::make_shared<SkeletonNode>();
  std::vector<std::string> names = PoseBoneNames();
  // The hand is chosen because the forearm points at it, which shows how the gap reaches the
  // parent bone.
  names[kRightHand] = "RMissingHand";
  node->SetPoseEstimateBoneNames("Hips", SpineNames(), names);
  node->CreateResource(skeletonPath, 1, "", {});
  corelib::LogCapture log;
  // The capture is already running, since the missing name is looked up and reported during the
  // bind pose.
  node->BindPose();
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "unkown joint with name 'RMissingHand'"));
  EXPECT_FALSE(node->Tpos[kRightHand]);
  EXPECT_FALSE(node->Trot[kRightFore]);  // it has nothing to point at
  std::vector<vector3> points = BindPoints(*node);
  // A point straight above the elbow. It would turn the forearm visibly if the bone were aimed in
  // spite of its missing child.
  points[kRightHand] = points[kRightFore] + vector3(0, 0.2f, 0);
  const Quaternion foreBefore = node->GetJoint("RForeArm")->GetWorldRotation();
  const auto pose = node->UpdateSkeleton(points, std::nullopt);
  EXPECT_EQ(pose.positions.count("RMissingHand"), 0u);
  // 14 pose bones less the missing one.
  EXPECT_EQ(pose.positions.size(), 13u);
  // The arm correction must cope with the gap as well and leave the forearm where it was.
  node->CorrectArmsTwist();
  EXPECT_TRUE(SameRotation(node->GetJoint("RForeArm")->GetWorldRotation(), foreBefore, 1e-6f));
}

// Points from an estimator can coincide or be undefined. A direction that cannot be formed has to
// leave its bone untouched, since a NaN written to one transform would spread to the joints below
// it.
TEST_F(SkeletonNodeTest, DegeneratePointsKeepTheBonesTheyCannotAimAndNeverMakeNaN) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    std::vector<vector3> (*points)(std::vector<vector3>);
    std::vector<std::string> kept;  // joints whose world rotation must not change
  };
  const Case cases[] = {
      {"hips in one point",
       [](std::vector<vector3> p) {
         // Without a hip line there is no body frame. The 20 degree turn that follows would move
         // the root and spine if one were made up from what is left.
         p[kLeftHip] = p[kRightHip];
         for (vector3& q : p) q = TurnedAbout(q, {0, 1, 0}, 20, {0, 0, 1});
         return p;
       },
       {"Hips", "Spine1", "Spine2", "Spine3", "Spine4"}},
      {"every point equal",
       [](std::vector<vector3> p) {
         // No two points differ, so no direction exists at all and every aimed bone has to stay.
         for (vector3& q : p) q = vector3(0.3f, 1.2f, -0.4f);
         return p;
       },
       {"Hips", "Spine1", "Spine2", "Spine3", "Spine4", "RUpperArm", "RForeArm", "LUpperArm", "LForeArm",
        "RThigh", "RCalf", "LThigh", "LCalf", "Head"}},
      {"the hand on the elbow",
       [](std::vector<vector3> p) {
         // Only the forearm loses its direction, because its two ends are the same point. The
         // upper arm can still be aimed at the elbow.
         p[kRightHand] = p[kRightFore];
         return p;
       },
       {"RForeArm"}},
      {"a point not a number",
       [](std::vector<vector3> p) {
         // The elbow is the end of the upper arm and the start of the forearm, so one bad point
         // takes the direction from both.
         p[kRightFore] = vector3(std::nanf(""), 0, 0);
         return p;
       },
       {"RUpperArm", "RForeArm"}},
      {"hip line along the torso",
       [](std::vector<vector3> p) {  // a body seen edge on: shoulders and hips on one vertical line
         // The shoulder line and the hip line are parallel to the torso, so neither leaves
         // anything square to it from which a frame could be built.
         p[kRightUpper] = {0, 1.5f, 0};
         p[kLeftUpper] = {0, 1.6f, 0};
         p[kRightHip] = {0, 1.0f, 0};
         p[kLeftHip] = {0, 1.1f, 0};
         return p;
       },
       {"Hips", "Spine1", "Spine4"}},
  };
  for (const Case& c : cases) {
    auto node = MakeSkeleton();
    std::map<std::string, Quaternion> before;
    // Read from the fresh node, so "kept" means kept at the bind rotation through both frames.
    for (const std::string& name : c.kept) before[name] = node->GetJoint(name)->GetWorldRotation();
    corelib::LogCapture log;
    // The second frame repeats the same fault, which would double the count if warnings were given
    // per frame.
    for (int frame = 0; frame < 2; ++frame) {
      node->UpdateSkeleton(c.points(BindPoints(*node)), vector3(0, 1000, 0));
      node->CorrectArmsTwist();
      node->UpdateTwist();
    }
    // Covers every joint, not just the listed ones, because a NaN could also arrive through a
    // parent.
    for (const auto& [rotation, position] : JointStates(*node)) {
      EXPECT_TRUE(Finite(rotation)) << c.name;
      EXPECT_TRUE(Finite(position)) << c.name;
    }
    EXPECT_TRUE(Finite(node->RootRot)) << c.name;
    for (const auto& [name, rotation] : before)
      EXPECT_TRUE(SameRotation(node->GetJoint(name)->GetWorldRotation(), rotation, 1e-5f))
          << c.name << " " << name;
    std::size_t warnings = 0;
    // The comparison adds 1 for a warning and 0 for any other level.
    for (const auto& line : log.Lines()) warnings += line.level == corelib::LogLevel::Warning;
    EXPECT_GE(warnings, 1u) << c.name;
    // Two are allowed because one set of points can break both the body frame and the aim of a
    // bone.
    EXPECT_LE(warnings, 2u) << c.name << ": one warning per kind, not one per frame";
  }
}

// The bend axis is taken from the arm at rest. A straight arm has none, so that side is left out
// while the other is still corrected.
TEST_F(SkeletonNodeTest, ABindArmWithoutABendLeavesThatArmsTwistAlone) {
  meshfile::Skeleton straight = HumanoidSkeleton();
  // An identity rotation puts the forearm in line with the upper arm, which removes the bend from
  // the right side alone.
  straight.joints[straight.Find("RForeArm")].rotation = Quaternion(1, 0, 0, 0);
  std::string error;
  // Overwrites the rig's file, and so has to happen before MakeSkeleton() loads it.
  ASSERT_TRUE(meshfile::WriteFileBytes(skeletonPath, meshfile::EncodeSkeleton(straight), error));
  auto node = MakeSkeleton();
  std::vector<vector3> points = BindPoints(*node);
  // Both arms are clearly bent in the points, at 60 and 30 degrees, so the missing rest axis is
  // the one reason for the right arm to stay as posed.
  points[kRightHand] = TurnedAbout(points[kRightHand], points[kRightFore], 60, {0, 1, 0});
  points[kLeftUpper + 2] = TurnedAbout(points[kLeftUpper + 2], points[kLeftUpper + 1], 30, {0, 0, 1});
  node->UpdateSkeleton(points, std::nullopt);
  const Quaternion rightFore = node->GetJoint("RForeArm")->GetWorldRotation();
  corelib::LogCapture log;
  node->CorrectArmsTwist();
  // The second call checks that the missing axis is reported once and not at every call, as the
  // count at the end expects.
  node->CorrectArmsTwist();
  EXPECT_FALSE(node->rightElbowAxis0);
  EXPECT_TRUE(node->leftElbowAxis0);
  EXPECT_TRUE(SameRotation(node->GetJoint("RForeArm")->GetWorldRotation(), rightFore, 1e-6f));
  // The left arm is corrected as ever: its bend axis lies along -(u × f).
  const vector3 e =
      -glm::normalize(glm::cross(glm::normalize(points[kLeftUpper + 1] - points[kLeftUpper]),
                                 glm::normalize(points[kLeftUpper + 2] - points[kLeftUpper + 1])));
  EXPECT_TRUE(Near(node->GetJoint("LForeArm")->GetWorldRotation() * *node->leftElbowAxis1, e, 1e-4f));
  EXPECT_EQ(log.Count("no elbow axis"), 1u);
}

TEST_F(SkeletonNodeTest, BodyPoseIsTakenFromTheBodyBonesAndBodyBoneNamesSetNoPoseBones) {
  auto node = std::make_shared<SkeletonNode>();
  // The bones are named in the order right and left upper arm, right and left thigh. From them
  // come the shoulder line, the hip line and the torso direction.
  node->SetBodyBoneNames("Hips", {"RUpperArm", "LUpperArm", "RThigh", "LThigh"});
  node->CreateResource(skeletonPath, 1, "", {});
  // The body bones alone must not set up pose estimation, so the map of pose bone names stays
  // empty.
  EXPECT_TRUE(node->bonenamemap.empty());
  EXPECT_EQ(node->bodybones, (std::vector<std::string>{"RUpperArm", "LUpperArm", "RThigh", "LThigh"}));
  // No BindPose() is called here: the body bones and the loaded skeleton are enough.
  const auto body = node->GetBodyPose();
  ASSERT_TRUE(body);
  EXPECT_TRUE(Near((*body)[0], {1, 0, 0}, 1e-6f));
  EXPECT_TRUE(Near((*body)[1], {1, 0, 0}, 1e-6f));
  EXPECT_TRUE(Near((*body)[2], {0, -1, 0}, 1e-6f));

  // Setting the 14 pose bone names fills the same list by itself, from places 0, 3, 6 and 9.
  auto estimated = MakeSkeleton();
  EXPECT_EQ(estimated->bodybones, (std::vector<std::string>{"RUpperArm", "LUpperArm", "RThigh", "LThigh"}));
}

TEST_F(SkeletonNodeTest, ResourceTakesTheSkeletonThenKeyFramesWithTheirIntervalAndTheFirstAsDefault) {
  std::string error;
  const std::string tipSkeleton = folder / "box.skeleton", bend = folder / "bend.animation",
                    other = folder / "other.animation";
  ASSERT_TRUE(
      meshfile::WriteFileBytes(tipSkeleton, meshfile::EncodeSkeleton(testing::TwoJointSkeleton()), error));
  ASSERT_TRUE(meshfile::WriteFileBytes(bend, meshfile::EncodeKeyFrames(testing::BendKeyFrames(60)), error));
  ASSERT_TRUE(meshfile::WriteFileBytes(other, meshfile::EncodeKeyFrames(testing::BendKeyFrames(10)), error));
  // Tried with an empty third argument and with an animation path, to show that neither changes
  // the default: the first key frame entry takes it.
  for (const char* third : {"", other.c_str()}) {
    SkeletonNode node;
    node.CreateResource(tipSkeleton, 1, third, {{bend, 30}, {other, 10}});
    EXPECT_EQ(node.skeleton->SkeletonPath(), tipSkeleton);
    EXPECT_EQ(node.skeleton->SkinningKind, 1);
    EXPECT_EQ(node.skeleton->GetAnimationNames(), (std::vector<std::string>{bend, other}));
    EXPECT_EQ(node.skeleton->GetDefaultAnimation(), bend) << "third argument " << third;
    // A count of 30 means frames 0 to 29, both included. The interval is that of the default
    // animation, not the 10 frames of the second entry.
    EXPECT_EQ(node.skeleton->AnimationPlayer().Interval(), std::make_pair(0.0, 29.0));
    EXPECT_EQ(node.GetJointNames(), (std::vector<std::string>{"root", "tip"}));
    EXPECT_EQ(node.GetBoneRoots(), (std::vector<std::string>{"root"}));
    EXPECT_FALSE(node.GetFrameCount());
  }
  SkeletonNode bare;
  // With no key frames there is no default animation either, and its name is empty.
  bare.CreateResource(tipSkeleton, 0, "", {});
  EXPECT_TRUE(bare.skeleton->GetAnimationNames().empty());
  EXPECT_EQ(bare.skeleton->GetDefaultAnimation(), "");
  EXPECT_EQ(bare.skeleton->SkinningKind, 0);
}

TEST_F(SkeletonNodeTest, KeyFramesPlayThroughTheSkeletonsClockInsideTheirInterval) {
  std::string error;
  const std::string tipSkeleton = folder / "box.skeleton", bend = folder / "bend.animation";
  ASSERT_TRUE(
      meshfile::WriteFileBytes(tipSkeleton, meshfile::EncodeSkeleton(testing::TwoJointSkeleton()), error));
  ASSERT_TRUE(meshfile::WriteFileBytes(bend, meshfile::EncodeKeyFrames(testing::BendKeyFrames(61)), error));
  SkeletonNode node;
  // The file has 61 frames, but the entry admits 31 of them, so the turn covers 45 degrees over 30
  // steps, or 1.5 degrees a frame.
  node.CreateResource(tipSkeleton, 1, "", {{bend, 31}});  // frames 0 .. 30: "tip" turns 0 to 45 degrees
  auto tip = node.GetJoint("tip");
  auto tipAngle = [&] { return AngleBetween(tip->GetLocalRotation(), Quaternion(1, 0, 0, 0)); };
  EXPECT_NEAR(tipAngle(), 0.0, 0.05);
  // Half a second at 30 frames a second is frame 15, and 15 times 1.5 is 22.5 degrees.
  node.skeleton->Update(0.5);  // frame 15
  EXPECT_NEAR(tipAngle(), 22.5, 0.1);
  // Far beyond the end of the interval. Without looping the clock stops at frame 30, although the
  // file itself goes on.
  node.skeleton->Update(10.0);  // played once: it stops on the interval's last frame
  EXPECT_NEAR(tipAngle(), 45.0, 0.1);
  // Reset takes a frame number: frame 10 is 15 degrees. Without an argument it goes back to frame
  // 0.
  node.Reset(10);
  EXPECT_NEAR(tipAngle(), 15.0, 0.1);
  node.Reset();
  EXPECT_NEAR(tipAngle(), 0.0, 0.1);
  // Set after the reset, so the looped playback starts from frame 0.
  node.SetLoop(true);
  node.skeleton->Update(0.5);
  // Together with the half second before it this is frame 46, and 46 less the 31 frames of the
  // interval is 15. The tolerance of 1.6 degrees is a little more than one frame, so rounding to a
  // neighbouring frame still passes.
  node.skeleton->Update(1.0 + 1.0 / 30.0);  // 1.5 s + one frame: past the 31 frames, round to frame 15
  EXPECT_NEAR(tipAngle(), 22.5, 1.6);
}

TEST_F(SkeletonNodeTest, ForwardersReachTheSkeletonComponent) {
  std::string error;
  ASSERT_TRUE(meshfile::WriteFileBytes(folder / "walk.animation",
                                       meshfile::EncodeKeyFrames(testing::BendKeyFrames(20)), error));
  SkeletonNode node;
  // The skeleton and animation paths are set first and are readable at once. CreateResource() then
  // loads what they name, and the joints used below exist only after it.
  node.SetSkeleton(skeletonPath, 0);
  node.AddAnimation(folder / "walk.animation", 1, 99);
  EXPECT_EQ(node.skeleton->SkeletonPath(), skeletonPath);
  EXPECT_EQ(node.skeleton->GetAnimationNames(), (std::vector<std::string>{folder / "walk.animation"}));
  node.skeleton->CreateResource();
  render::TransNode hat;
  node.AttachNodeToJoint("Head", hat);
  // The attached node becomes a child of the joint's own node, so it follows the head.
  EXPECT_EQ(hat.node->GetParent(), node.skeleton->GetJoint("Head"));
  EXPECT_EQ(node.GetBoneRoots(), (std::vector<std::string>{"Hips"}));
  // Neither call has a result to compare, so the case just shows that both can be made on a loaded
  // skeleton.
  node.Play();
  node.Stop();
  EXPECT_FALSE(node.GetFrameCount());
}

// The second row is the torso as given. The first is the hip line without its part along the
// torso, and the third is the unit normal of the two.
TEST(ConstractRotationFromVectorTest, RowsAreTheTurnedHipLineTheTorsoAndTheirNormal) {
  struct Case {
    vector3 n, t;
    vector3 rows[3];
  };
  // In the third case N = (1, 1, 0) and T = (0, 1, 0), so N·T is 1 and taking away one T leaves
  // (1, 0, 0). In the first, the cross product (0, 0, 2) is shortened to (0, 0, 1), while T keeps
  // its length of 2.
  const Case cases[] = {
      {{1, 0, 0}, {0, 2, 0}, {{1, 0, 0}, {0, 2, 0}, {0, 0, 1}}},  // N·T = 0: N itself, T keeps its length
      {{2, 0, 0}, {0, 1, 0}, {{2, 0, 0}, {0, 1, 0}, {0, 0, 1}}},  // N·T = 0: N as it was given
      {{1, 1, 0}, {0, 1, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},  // N turned square to T
      {{0, 0, 1}, {0, -1, 0}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}},
  };
  for (const Case& c : cases) {
    const auto m = Util::ConstractRotationFromVector(c.n, c.t);
    // The result is optional, so it is checked before the rows are read from it.
    ASSERT_TRUE(m);
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(Near(maths::Row(*m, r), c.rows[r], 1e-6f)) << r;
    // A row vector turned by the frame: (1, 0, 0) gives the first row.
    EXPECT_TRUE(Near(maths::Turn(vector3(1, 0, 0), *m), c.rows[0], 1e-6f));
  }
  // N lies wholly along T here, so nothing is left for the first row once that part is removed.
  EXPECT_FALSE(Util::ConstractRotationFromVector({1, 0, 0}, {2, 0, 0}));  // parallel: no frame
  // A zero hip line has no direction at all, and it is refused in the same way instead of giving a
  // frame with an empty row.
  EXPECT_FALSE(Util::ConstractRotationFromVector({0, 0, 0}, {0, 1, 0}));
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
