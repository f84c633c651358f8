// The pose solvers: the root of a pose from its 2D and 3D joints (poses projected by hand from a known
// root through the pinhole the solver documents), and the Laplacian retargeting as the dressed-avatar
// entry sets it up (its anchors, bone pairs, links and weights) on a 14-joint body in metres.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/optimization/laplacian_retarget.h"
#include "platform/optimization/root_estimate.h"

namespace glimmora::optimization {
namespace {

// A standing body, joints counted from 1: right arm 1-3, left arm 4-6, right leg 7-9, left leg 10-12,
// neck 13 and head 14 (metres, y up).
Pose3 Body() {
  return {{-0.18, 1.45, 0.0}, {-0.45, 1.42, 0.02}, {-0.70, 1.40, 0.05}, {0.18, 1.45, 0.0},
          {0.45, 1.42, 0.02}, {0.70, 1.40, 0.05},  {-0.10, 0.95, 0.0},  {-0.11, 0.52, 0.03},
          {-0.12, 0.08, 0.0}, {0.10, 0.95, 0.0},   {0.11, 0.52, 0.03},  {0.12, 0.08, 0.0},
          {0.0, 1.52, 0.0},   {0.0, 1.72, 0.02}};
}

// Scales about the origin and then shifts every joint by the same offset. Bone lengths are
// multiplied by the factor while directions stay, and a factor of 1 only moves the body.
Pose3 Scaled(const Pose3& pose, double factor) {
  Pose3 out;
  for (const Eigen::Vector3d& p : pose) out.push_back(p * factor + Eigen::Vector3d(0.3, -0.2, 0.1));
  return out;
}

// The set-up of the dressed-avatar entry.
LaplacianRetarget TaviaRetarget() {
  // Joint numbers in these calls count from 1, as in Body. The anchors are the two hips, the bone
  // pairs are the eight limb bones, and each wrist is also linked to the other one.
  LaplacianRetarget retarget;
  retarget.SetupStaticAnchor({7, 10}, 4000.0);
  retarget.SetBonePair({{1, 2}, {2, 3}, {4, 5}, {5, 6}, {7, 8}, {8, 9}, {10, 11}, {11, 12}}, 2000.0);
  retarget.SetBoneLink({{2, {4, 7, 10, 13, 14}},
                        {3, {4, 7, 10, 13, 14, 6}},
                        {5, {1, 7, 10, 13, 14}},
                        {6, {1, 7, 10, 13, 14, 3}},
                        {8, {1, 4, 10, 11, 12}},
                        {9, {1, 4, 10, 11, 12}},
                        {11, {1, 4, 7, 8, 9}},
                        {12, {1, 4, 7, 8, 9}},
                        {13, {1, 4, 7, 10}},
                        {14, {1, 4, 7, 10}},
                        {1, {4, 7, 10}},
                        {4, {1, 7, 10}}},
                       20.0);
  retarget.SetupFrameLinkData(200);
  // The order given here fixes the columns of a collision matrix: x, y, z of joint 3, then x, y, z
  // of joint 6.
  retarget.SetupCollisionBone({3, 6}, 2000);
  retarget.SetupCeres(14);
  return retarget;
}

// Runs one frame in the order the solver needs: the poses first, then the link weights taken from
// their distances, then the bone data, then the solve. The retarget is passed by reference because
// its link window carries over from frame to frame.
Pose3 Frame(LaplacianRetarget& retarget, const Pose3& source, const Pose3& model) {
  retarget.SetupInitPose(source, model);
  retarget.CaculateWeightFromLink();
  retarget.SetupBoneData();
  return retarget.Minimize();
}

// Takes joint numbers counted from 1, hence the subtraction before indexing.
double Length(const Pose3& pose, int i, int j) {
  return (pose[j - 1] - pose[i - 1]).norm();
}

TEST(LaplacianRetargetTest, ASourceWithTheModelsProportionsIsAnsweredUnchanged) {
  LaplacianRetarget retarget = TaviaRetarget();
  const Pose3 model = Body();
  const Pose3 source = Scaled(model, 1.0);  // moved, same lengths
  // Repeated so that a filling link window is also seen not to move the answer. The comparison is
  // with the source, not the model: position comes from the source, lengths from the model.
  for (int frame = 0; frame < 3; ++frame) {
    const Pose3 out = Frame(retarget, source, model);
    ASSERT_EQ(out.size(), 14u);
    for (std::size_t j = 0; j < out.size(); ++j)
      EXPECT_LT((out[j] - source[j]).norm(), 1e-7) << "joint " << j + 1;
  }
}

TEST(LaplacianRetargetTest, BonesTakeTheModelsLengthsAndTheAnchorsStay) {
  // One source smaller than the model and two larger, so bones must be both stretched and
  // shortened. At 1.6 the right upper arm arrives 0.436 m long and has to come back to the model's
  // 0.272 m within 2 percent, about 5 mm.
  for (const double factor : {0.7, 1.3, 1.6}) {
    SCOPED_TRACE(factor);
    LaplacianRetarget retarget = TaviaRetarget();
    const Pose3 model = Body();
    const Pose3 source = Scaled(model, factor);
    const Pose3 out = Frame(retarget, source, model);
    ASSERT_EQ(out.size(), 14u);
    for (const auto& [i, j] :
         std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {4, 5}, {5, 6}, {7, 8}, {8, 9}})
      EXPECT_NEAR(Length(out, i, j), Length(model, i, j), 0.02 * Length(model, i, j)) << i << "-" << j;
    for (const int anchor : {7, 10}) EXPECT_LT((out[anchor - 1] - source[anchor - 1]).norm(), 5e-3) << anchor;
    // The wrist keeps its side and its direction from the elbow.
    const Eigen::Vector3d forearm = (out[2] - out[1]).normalized();
    const Eigen::Vector3d given = (source[2] - source[1]).normalized();
    // A dot product of unit vectors above 0.99 means the two directions differ by less than about
    // 8 degrees.
    EXPECT_GT(forearm.dot(given), 0.99);
  }
}

TEST(LaplacianRetargetTest, CollisionTermsPushTheirBonesForOneMinimiseOnly) {
  LaplacianRetarget retarget = TaviaRetarget();
  const Pose3 model = Body();
  // Collision bones 3 and 6 (the wrists): the right wrist's x toward 0.1 m further out.
  Eigen::MatrixXd a = Eigen::MatrixXd::Zero(1, 6);
  // One row is one equation over the six collision coordinates; a single 1 in the first column
  // picks the x of joint 3 and leaves the rest out.
  a(0, 0) = 1;
  Eigen::VectorXd b(1);
  // The right arm lies on the negative x side, so further out is smaller: the target is -0.70 -
  // 0.1 = -0.80.
  b(0) = model[2].x() - 0.1;
  ASSERT_TRUE(retarget.SetupCollision(a, b));
  const Pose3 pushed = Frame(retarget, model, model);
  // The collision term competes with the bones and links, so only 3 cm of the 10 cm asked for are
  // demanded.
  EXPECT_LT(pushed[2].x(), model[2].x() - 0.03) << "moved toward the collision target";
  EXPECT_LT((pushed[5] - model[5]).norm(), (pushed[2] - model[2]).norm())
      << "the linked wrist follows less than the pushed one";
  for (const int anchor : {7, 10}) EXPECT_LT((pushed[anchor - 1] - model[anchor - 1]).norm(), 1e-3) << anchor;
  // No SetupCollision comes before this frame, so the wrist must return to the model's place.
  const Pose3 after = Frame(retarget, model, model);
  EXPECT_LT((after[2] - model[2]).norm(), 1e-7) << "the terms held for one Minimize";

  EXPECT_FALSE(retarget.SetupCollision(Eigen::MatrixXd::Zero(1, 5), b)) << "columns are not 3 per bone";
  EXPECT_FALSE(retarget.SetupCollision(a, Eigen::VectorXd::Zero(2))) << "rows and vector disagree";
}

TEST(LaplacianRetargetTest, LinkWeightsAreNormalisedInverseMeanDistancesOverTheWindow) {
  LaplacianRetarget retarget;
  retarget.SetupCeres(3);
  retarget.SetBoneLink({{1, {2, 3}}}, 1.0);
  retarget.SetupFrameLinkData(2);
  const auto frame = [&retarget](double d2, double d3) {
    // Joint 1 sits at the origin with the others on the axes, so d2 and d3 are its distances to
    // joints 2 and 3. The model may stay empty because only the weights are read and nothing is
    // minimised.
    retarget.SetupInitPose({{0, 0, 0}, {d2, 0, 0}, {0, d3, 0}}, {});
    retarget.CaculateWeightFromLink();
    return retarget.LinkWeights().at(0);
  };
  std::vector<double> w = frame(1, 3);  // 1/1 : 1/3
  EXPECT_NEAR(w[0], 0.75, 1e-12);
  EXPECT_NEAR(w[1], 0.25, 1e-12);
  w = frame(3, 1);  // means 2 and 2
  EXPECT_NEAR(w[0], 0.5, 1e-12);
  // The window now holds the last two frames: (3+1)/2 = 2 and (1+1)/2 = 1, so the inverses 1/2 and
  // 1 normalise to 1/3 and 2/3. Had the first frame stayed, both means would be 5/3 and both
  // weights 0.5.
  w = frame(1, 1);  // the first frame left the window: means 2 and 1
  EXPECT_NEAR(w[0], 1.0 / 3, 1e-12);
  EXPECT_NEAR(w[1], 2.0 / 3, 1e-12);
}

TEST(LaplacianRetargetTest, ASourceShorterThanTheProblemIsAnsweredAsItIs) {
  LaplacianRetarget retarget = TaviaRetarget();
  Pose3 shortPose = Body();
  // Cuts the pose to 10 joints while the problem is set up for 14 and its links reach joint 14.
  // The checks below ask for exact equality, not closeness.
  shortPose.resize(10);
  const Pose3 out = Frame(retarget, shortPose, Body());
  ASSERT_EQ(out.size(), 10u);
  for (std::size_t j = 0; j < out.size(); ++j) EXPECT_EQ(out[j], shortPose[j]);
}

// Root estimation. The camera of these cases: fx = fy = 500, centre (320, 240).
constexpr double kF = 500, kCx = 320, kCy = 240;

// Turns the body into the camera's axes: y points down from a height of 0.9 m, z changes sign, and
// metres become millimetres. The head at (0, 1.72, 0.02) becomes (0, -820, -20).
std::vector<Eigen::Vector3d> BodyMillimetres() {
  std::vector<Eigen::Vector3d> out;
  for (const Eigen::Vector3d& p : Body()) out.push_back(Eigen::Vector3d(p.x(), -p.y() + 0.9, -p.z()) * 1000);
  return out;
}

// Adds the root to each joint, then divides by depth, so the root must put every joint at a
// positive z. With the root at (0, 0, 3000), joint 7 at (-100, -50, 0) lands at u = 320 - 16.67 =
// 303.33 and v = 240 - 8.33 = 231.67.
std::vector<Eigen::Vector2d> Projected(const std::vector<Eigen::Vector3d>& pose,
                                       const Eigen::Vector3d& root) {
  std::vector<Eigen::Vector2d> out;
  for (const Eigen::Vector3d& p : pose) {
    const Eigen::Vector3d c = p + root;
    out.emplace_back(kF * c.x() / c.z() + kCx, kF * c.y() / c.z() + kCy);
  }
  return out;
}

// The start serves twice: as the first guess of the solve and as the last root that the continuity
// weight pulls toward.
RootEstimate Estimator(double continueWeight, const Eigen::Vector3d& start) {
  RootEstimate estimate;
  estimate.SetCameraParam(kF, kF, kCx, kCy);
  estimate.SetContinueWeight(continueWeight);
  estimate.SetRootPose(start);
  return estimate;
}

TEST(RootEstimateTest, APoseProjectedFromTheStartAnswersTheStartUnchanged) {
  const Eigen::Vector3d start(0, 0, 3000);
  RootEstimate estimate = Estimator(0.003, start);
  estimate.SetPose3D(BodyMillimetres());
  estimate.SetPose2D(Projected(BodyMillimetres(), start));
  EXPECT_LT((estimate.Minimize() - start).norm(), 1e-6);
}

TEST(RootEstimateTest, TheRootIsRecoveredAndTheContinuityWeightPullsTowardTheLastRoot) {
  const Eigen::Vector3d truth(150, -80, 4200), last(0, 0, 3000);
  // Starts 1 mm above the distance from the truth to the last root, about 1212 mm, so that the
  // unweighted solve, which lands on the truth, passes the first comparison.
  double previous = (truth - last).norm() + 1;
  // The weights must stay in rising order, since each answer is compared with the one before it.
  for (const double weight : {0.0, 0.003, 10.0, 1e4, 1e12}) {
    SCOPED_TRACE(weight);
    RootEstimate estimate = Estimator(weight, last);
    estimate.SetPose3D(BodyMillimetres());
    estimate.SetPose2D(Projected(BodyMillimetres(), truth));
    const Eigen::Vector3d root = estimate.Minimize();
    // Only the two lightest weights must still find the truth within 1 mm; the heavier ones may
    // fall short of it.
    if (weight <= 0.003) {
      EXPECT_LT((root - truth).norm(), 1.0) << "recovered";
    }
    const double fromLast = (root - last).norm();
    EXPECT_LT(fromLast, previous) << "a heavier weight stays nearer the last root";
    previous = fromLast;
    EXPECT_EQ(estimate.Root(), root) << "the answer is the next start";
  }
  // With the heaviest weight, the image evidence no longer moves the root by as much as 1 mm.
  EXPECT_LT(previous, 1.0);
}

TEST(RootEstimateTest, OnlyJointsBothPosesHoldCountAndWithoutJointsTheLastRootStays) {
  const Eigen::Vector3d truth(-60, 40, 2500);
  std::vector<Eigen::Vector3d> pose3d = BodyMillimetres();
  std::vector<Eigen::Vector2d> pose2d = Projected(pose3d, truth);
  pose3d.emplace_back(9999, 9999, -9999);  // a 15th joint without an image point
  RootEstimate estimate = Estimator(0, {0, 0, 3000});
  estimate.SetPose3D(pose3d);
  estimate.SetPose2D(pose2d);
  EXPECT_LT((estimate.Minimize() - truth).norm(), 1e-6);

  // Neither pose is set here. The start must come back exactly, with the continuity term switched
  // off as well as on.
  for (const double weight : {0.0, 0.5}) {
    RootEstimate empty = Estimator(weight, {1, 2, 3});
    EXPECT_EQ(empty.Minimize(), Eigen::Vector3d(1, 2, 3)) << weight;
  }
}

}  // namespace
}  // namespace glimmora::optimization
