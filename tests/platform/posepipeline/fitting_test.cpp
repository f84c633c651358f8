// The pose-driving entry's stand-ins: the camera correction's fit of a pose projected through a known
// motion, and what it refuses; the file-driven estimator by frame number and by its own count; the
// retargeting's script form (given bone lengths, link data kept over frames, collision rows); the
// collision handler without a node; and their script modules.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <Eigen/Geometry>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/posepipeline/camera_correction.h"
#include "platform/posepipeline/collisionhandler.h"
#include "platform/posepipeline/laplacianretarget.h"
#include "platform/posepipeline/script_modules.h"
#include "platform/posepipeline/skeletonfit_pos.h"
#include "platform/posepipeline/vnectdection_file.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::posepipeline {
namespace {

// A body about its root (millimetres, camera axes, y down), the root as its 15th joint.
std::vector<Eigen::Vector3d> Body() {
  // The joints run arm, arm, leg, leg, three to each limb, then neck, head and root. With y down,
  // the head lies at -640 and the feet at 890. The small z offsets keep the joints out of one
  // plane.
  return {{-170, -440, 0}, {-300, -200, 20}, {-320, 40, 40},  {170, -440, 0}, {300, -200, -20},
          {320, 40, -40},  {-100, 50, 0},    {-100, 470, 10}, {-100, 890, 0}, {100, 50, 0},
          {100, 470, -10}, {100, 890, 0},    {0, -540, 0},    {0, -640, 30},  {0, 0, 0}};
}

// The root is the body's origin, so the rotation turns the body about its root, and the shift to
// camera space must come after it. The pixels keep the order of the joints, which is how the fit
// pairs them with the body.
std::vector<Eigen::Vector2d> Projected(const camera_correction& camera,
                                       const std::vector<Eigen::Vector3d>& body,
                                       const Eigen::Matrix3d& rotation, const Eigen::Vector3d& root) {
  std::vector<Eigen::Vector2d> out;
  for (const Eigen::Vector3d& p : body) out.push_back(camera.Project(rotation * p + root));
  return out;
}

TEST(CameraCorrection, TheFitFindsTheMotionThePoseWasProjectedThrough) {
  camera_correction camera;
  camera.Initialize(46, 12, 23);
  EXPECT_DOUBLE_EQ(camera.Focal(), 23);
  EXPECT_EQ(camera.Centre(), Eigen::Vector2d(12, 23));
  Eigen::Matrix4d view;
  // The focal length 23 stands twice on the diagonal and the centre (12, 23) in the third column;
  // the last row 0, 0, 0, 1 fills the camera matrix up to 4 x 4.
  view << 23, 0, 12, 0, 0, 23, 23, 0, 0, 0, 1, 0, 0, 0, 0, 1;
  EXPECT_EQ(camera.viewmat(), view);
  struct Case {
    const char* name;
    Eigen::Vector3d turn, root;
  };
  // The first case must give zeros, the second adds a shift alone and the third a turn as well, so
  // the case that fails tells which part of the fit is off.
  for (const Case& c :
       {Case{"at the reference point", {0, 0, 0}, {0, 0, 3000}}, Case{"moved", {0, 0, 0}, {120, -40, 3400}},
        Case{"turned and moved", {0.05, 0.3, -0.1}, {-200, 60, 2600}}}) {
    SCOPED_TRACE(c.name);
    // The turn is a rotation vector: its direction is the axis and its length the angle in
    // radians. (0.05, 0.3, -0.1) has length 0.32, about 18 degrees. A zero vector has no direction
    // to normalise, so that case takes the identity.
    const Eigen::Matrix3d rotation =
        c.turn.norm() > 0 ? Eigen::AngleAxisd(c.turn.norm(), c.turn.normalized()).toRotationMatrix()
                          : Eigen::Matrix3d::Identity();
    const std::optional<CameraCorrection> fit =
        camera.Correct(Projected(camera, Body(), rotation, c.root), Body());
    ASSERT_TRUE(fit);
    // The avatar's axes, about the reference point 3000 mm ahead.
    const Eigen::Vector3d want(c.root.x(), -c.root.y(), 3000 - c.root.z());
    // The y and z axes point the other way in the avatar's space, so both signs change: the root
    // (120, -40, 3400) gives (120, 40, -400).
    EXPECT_LT((fit->translation - want).norm(), 1e-4) << fit->translation.transpose();
    // The rotation comes back as a rotation vector too, and is compared with the turn as it
    // stands, without the change of signs the translation gets.
    EXPECT_LT((fit->rotation - c.turn).norm(), 1e-7) << fit->rotation.transpose();
  }
}

TEST(CameraCorrection, PosesThatCannotBeFittedAreRefused) {
  camera_correction camera;
  camera.Initialize(46, 12, 23);
  const std::vector<Eigen::Vector2d> image =
      Projected(camera, Body(), Eigen::Matrix3d::Identity(), {0, 0, 3000});
  std::vector<Eigen::Vector2d> behind;  // the points a pose 3 m behind the camera would give
  for (const Eigen::Vector3d& p : Body()) {
    const Eigen::Vector3d at = p + Eigen::Vector3d(0, 0, -3000);
    // The projection is written out because the depth is negative here. The first joint, (-170,
    // -440) at depth -3000, lands at about (13.3, 26.4), an ordinary pixel: both lists have 15
    // entries, so nothing but the depth of the fitted pose can give this case away.
    behind.emplace_back(23 * at.x() / at.z() + 12, 23 * at.y() / at.z() + 23);
  }
  struct Case {
    const char* name;
    std::vector<Eigen::Vector2d> image;
    std::vector<Eigen::Vector3d> body;
    const char* message;
  };
  // A named copy is needed for the iterators below: each call of Body() returns a new vector, and
  // begin() and end() of two different vectors do not form a range.
  const std::vector<Eigen::Vector3d> body = Body();
  // The first list lacks one pixel, 14 against 15 joints. The second is cut to two together with
  // its joints, so that the lengths agree and the minimum of three is what refuses it.
  const std::vector<Eigen::Vector2d> short2d(image.begin(), image.end() - 1),
      two2d(image.begin(), image.begin() + 2);
  const std::vector<Eigen::Vector3d> two3d(body.begin(), body.begin() + 2);
  for (const Case& c : {Case{"lengths differ", short2d, body, "same length"},
                        Case{"two joints", two2d, two3d, "three joints"},
                        Case{"behind the camera", behind, Body(), "behind the camera"}}) {
    SCOPED_TRACE(c.name);
    // The capture is made anew for each case, so a message logged by an earlier case cannot
    // satisfy a later one.
    corelib::LogCapture log;
    EXPECT_FALSE(camera.Correct(c.image, c.body));
    EXPECT_TRUE(log.Contains(c.message));
  }
}

class FileEstimator : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text;
    for (int frame : {0, 2, 3}) {
      text += "frame " + std::to_string(frame) + "\njoints";
      // 42 numbers are 14 joints of x, y and z. The first is 100 times the frame number, so the
      // first joint's x names the record an estimate came from: 0, 200 or 300.
      for (int i = 0; i < 42; ++i) text += " " + std::to_string(100 * frame + i);
      text += "\n";
    }
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before an estimator opens it.
    std::ofstream(folder.path() / vnectdection::kPoseFile) << text;
    runtime.Get<corelib::IFileSystem>().SetRoot("test:", folder.path().string() + "/");
  }
  // The order of these members matters: they are initialised from top to bottom, and the estimator
  // is built from the runtime. The member may share its namespace's name, since a name before ::
  // is looked up among namespaces and types only.
  runtime::Runtime& runtime = runtime::Current();
  testing::TempDir folder;
  vnectdection_file estimator{runtime};
};

// Frames 0, 2 and 3 recorded: a frame number answers its record or the one before; without one the
// estimator goes on from the last frame it answered; past frame 3 the recording starts again.
TEST_F(FileEstimator, AnEstimateIsTheRecordOfTheFrameGivenOrOfItsOwnCount) {
  // The folder holds the pose file and no graph.mnn, so this also shows that the estimator starts
  // without the graph.
  ASSERT_TRUE(estimator.Initialize("test:graph.mnn", "test:"));
  struct Step {
    std::optional<std::int64_t> frame;
    float firstX;
  };
  // The recording spans four frames, 0 to 3. Counting gives 0, then 1 (record 0), then 2; after
  // the explicit 3 the count reaches 4, which is frame 0 again. Frame 6 is 6 - 4 = 2. The last
  // step follows frame 1 and so answers frame 2; a count kept apart from the given numbers would
  // land elsewhere.
  for (const Step& step :
       {Step{std::nullopt, 0}, Step{std::nullopt, 0}, Step{std::nullopt, 200}, Step{3, 300},
        Step{std::nullopt, 0}, Step{6, 200}, Step{1, 0}, Step{std::nullopt, 200}}) {
    SCOPED_TRACE(step.frame ? std::to_string(*step.frame) : "counted");
    const std::optional<PoseEstimate> estimate = estimator.Estimate(step.frame);
    ASSERT_TRUE(estimate);
    ASSERT_EQ(estimate->pose3d.size(), 14u);
    EXPECT_FLOAT_EQ(estimate->pose3d.front().x, step.firstX);
  }
  corelib::LogCapture log;
  // A negative number is refused and not wrapped round to the end of the recording.
  EXPECT_FALSE(estimator.Estimate(-1));
  EXPECT_TRUE(log.Contains("vnectdection_file: no frame -1"));
}

TEST_F(FileEstimator, WithoutARecordingThereIsNoEstimate) {
  corelib::LogCapture log;
  // SetUp did write a good recording, but directly under the root; the directory given here
  // decides where it is looked for. The message holds that directory with the file name appended.
  EXPECT_FALSE(estimator.Initialize("test:graph.mnn", "test:elsewhere/"));
  EXPECT_TRUE(log.Contains("vnectdection_file: the body pose file test:elsewhere/pose.txt cannot be read"));
  // After a failed Initialize the estimator stays usable and answers an empty optional.
  EXPECT_FALSE(estimator.Estimate());
}

optimization::Pose3 Line(double bone) {
  optimization::Pose3 pose;
  for (int i = 0; i < 4; ++i) pose.emplace_back(bone * i, 0, 0);
  return pose;
}

// A chain of four joints 0.3 apart retargeted onto the given lengths of 0.5, anchored at its first joint.
TEST(RetargetScriptForm, TheBoneDataTakesTheLengthsGivenNotTheModelsPose) {
  // No collision bones are named, which is why a matrix without rows or columns is accepted below.
  laplacianretarget retarget(std::vector<int>{});
  retarget.SetupInitPose(Line(0.3), Line(0.3));
  EXPECT_TRUE(retarget.SetupCollisionMat(Eigen::MatrixXd(0, 0), Eigen::VectorXd(0), 2000));
  retarget.SetupStaticAnchor({1}, 4000);
  retarget.SetupFrameLinkData(200);
  retarget.CaculateWeightFromLink({}, 20);
  // Joint numbers count from 1, as in the anchor above, so {1, 2} joins pose[0] and pose[1]. Each
  // pair takes the length at the same place in the second list.
  retarget.SetupBoneData({{1, 2}, {2, 3}, {3, 4}}, {0.5, 0.5, 0.5}, 2000);
  const optimization::Pose3 solved = retarget.Minimize();
  ASSERT_EQ(solved.size(), 4u);
  EXPECT_EQ(retarget.Solver().Joints(), 4);
  // The anchor keeps the first joint at 0 and the chain grows along x to 0, 0.5, 1.0, 1.5. Lengths
  // taken from the pose would leave the last joint at 0.9.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(solved[i].x(), 0.5 * i, 1e-4) << i;
}

// Set up anew each frame with the same links, the link weights still average over the window; other
// links start the window again.
TEST(RetargetScriptForm, TheSameLinksKeepTheirWindowFromFrameToFrame) {
  laplacianretarget retarget(std::vector<int>{});
  const std::vector<optimization::BoneLink> links{{1, {2, 3}}};
  // Joints 2 and 3 swap places between the frames: their distances from joint 1 are 1 and 3, then
  // 3 and 1, so each averages 2.
  optimization::Pose3 first{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, second{{0, 0, 0}, {3, 0, 0}, {1, 0, 0}};
  for (const optimization::Pose3& pose : {first, second}) {
    retarget.SetupInitPose(pose, pose);
    retarget.SetupFrameLinkData(200);
    retarget.CaculateWeightFromLink(links, 20);
  }
  ASSERT_EQ(retarget.Solver().LinkWeights().size(), 1u);
  // A weight is the inverse distance divided by the sum of the inverses: 1/2 / (1/2 + 1/2) = 0.5.
  // The second frame alone would give 0.25.
  EXPECT_NEAR(retarget.Solver().LinkWeights()[0][0], 0.5, 1e-12) << "both joints 2 away on average";
  retarget.SetupInitPose(second, second);
  // The first link is unchanged, but the list as a whole differs, and that is enough to drop the
  // window. Distances 3 and 1 then give 1/3 / (4/3) = 0.25; with the two earlier frames kept it
  // would be about 0.42.
  retarget.CaculateWeightFromLink({{1, {2, 3}}, {2, {3}}}, 20);
  EXPECT_NEAR(retarget.Solver().LinkWeights()[0][0], 1.0 / 3 / (1.0 / 3 + 1.0), 1e-12) << "this frame alone";
}

TEST(RetargetScriptForm, CollisionRowsMustFitTheCollisionBones) {
  laplacianretarget retarget(std::vector<int>{2, 3});
  retarget.SetupInitPose(Line(0.3), Line(0.3));
  // Each collision bone takes three columns, x, y and z, so two bones need 6; the number of rows
  // is free, with one vector entry per row.
  EXPECT_TRUE(retarget.SetupCollisionMat(Eigen::MatrixXd::Zero(1, 6), Eigen::VectorXd::Zero(1), 2000));
  EXPECT_EQ(retarget.Solver().CollisionBones(), (std::vector<int>{2, 3}));
  corelib::LogCapture log;
  EXPECT_FALSE(retarget.SetupCollisionMat(Eigen::MatrixXd::Zero(1, 5), Eigen::VectorXd::Zero(1), 2000));
  EXPECT_TRUE(log.Contains("laplacianretarget.SetupCollisionMat: the collision rows need 6 columns"));
}

TEST(CollisionTerms, WithoutANodeTheMatrixHasNoRows) {
  collisionhandler handler;
  handler.Initialize(nullptr);
  const CollisionRows rows = handler.CaculatePD();
  EXPECT_EQ(rows.matrix.rows(), 0);
  // The width stays at 12, three columns for each of four collision joints, even when there is
  // nothing to constrain.
  EXPECT_EQ(rows.matrix.cols(), 12);
  EXPECT_EQ(rows.vector.size(), 0);
}

TEST(SkeletonFit, ItKeepsItsTablesAndRefusesListsThatDoNotPair) {
  skeletonfit_pos fit;
  corelib::LogCapture log;
  EXPECT_FALSE(fit.Initialize({1, 2}, {{1, 2}}, Eigen::Matrix4d::Identity()));
  EXPECT_TRUE(log.Contains("skeletonfit_pos.Initialize: 2 bone lengths for 1 joint pairs"));
  EXPECT_FALSE(fit.Initialized());
  // The same object accepts a good set after the refusal. The matrix is twice the identity so that
  // the 2 read back below can only come from this call.
  EXPECT_TRUE(fit.Initialize({102, 53}, {{15, 13}, {13, 14}}, 2 * Eigen::Matrix4d::Identity()));
  EXPECT_EQ(fit.Pairs().back(), (std::pair<int, int>{13, 14}));
  EXPECT_EQ(fit.ViewMatrix()(3, 3), 2);
}

// Pushed entries are numbered from 1, as script code expects, and a list is itself a value, so
// lists can be nested.
value::Value List(std::initializer_list<value::Value> entries) {
  value::TablePtr list = value::Table::Make();
  for (const value::Value& v : entries) list->push(v);
  return value::Value(list);
}

TEST(FittingScriptModules, TheModulesServeTheRuntimesObjects) {
  runtime::Runtime& runtime = runtime::Current();
  auto& host = runtime.Get<script::ScriptHost>();
  for (const char* name : {"avatar.posedection.vnectdection_file", "avatar.skeletonfit.camera_correction",
                           "avatar.skeletonfit.skeletonfit_pos", "avatar.retarget.laplacianretarget"})
    EXPECT_TRUE(host.Module(name).asTable()) << name;

  const value::TablePtr correction = host.Module("avatar.skeletonfit.camera_correction").asTable();
  ASSERT_TRUE(correction);
  host.Invoke(correction->rawget("Initialize"),
              {value::Value::number(40), value::Value::number(10), value::Value::number(20)});
  // The matrix is read from the module as a field holding rows, after Initialize has run: focal 20
  // and centre (10, 20).
  EXPECT_EQ(RowsOf(correction->rawget("viewmat")),
            (Rows{{20, 0, 10, 0}, {0, 20, 20, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}));
  // This is the object the script call has just set up. Projecting with it gives pixels that match
  // the camera the module fits with.
  const camera_correction& camera = runtime.Get<camera_correction>();
  Rows image, body;
  for (const Eigen::Vector3d& p : Body()) {
    // The root sits at the reference depth of 3000, moved by 50 in x alone, so the expected
    // translation is (50, 0, 0).
    const Eigen::Vector2d uv = camera.Project(p + Eigen::Vector3d(50, 0, 3000));
    image.push_back({uv.x(), uv.y()});
    body.push_back({p.x(), p.y(), p.z()});
  }
  // The script form returns two values, the translation first.
  const std::optional<value::Values> fit =
      host.Invoke(correction->rawget("Correct"), {RowsValue(image), RowsValue(body)});
  ASSERT_TRUE(fit && fit->size() == 2);
  const maths::vector3* translation = fit->front().as<maths::vector3>();
  ASSERT_TRUE(translation);
  EXPECT_NEAR(translation->x, 50, 1e-3);
  EXPECT_NEAR(translation->z, 0, 1e-3);

  // The retargeting with its links given as {joint, {joints}}.
  const value::TablePtr retarget = host.Module("avatar.retarget.laplacianretarget").asTable();
  ASSERT_TRUE(retarget);
  const value::Value pose = RowsValue({{0, 0, 0}, {0.3, 0, 0}, {0.6, 0, 0}});
  host.Invoke(retarget->rawget("SetupInitPose"), {pose, pose});
  host.Invoke(
      retarget->rawget("CaculateWeightFromLink"),
      {List({List({value::Value::integer(2), List({value::Value::integer(1), value::Value::integer(3)})})}),
       value::Value::number(20)});
  EXPECT_EQ(runtime.Get<laplacianretarget>().Solver().LinkWeights().size(), 1u);
  // No bone lengths have been given to this object here, so the solved pose keeps the spacing it
  // started with and the third joint stays at 0.6.
  const std::optional<value::Values> solved = host.Invoke(retarget->rawget("Minimize"), {});
  ASSERT_TRUE(solved && solved->size() == 1);
  const std::optional<Rows> rows = RowsOf(solved->front());
  ASSERT_TRUE(rows && rows->size() == 3);
  EXPECT_NEAR((*rows)[2][0], 0.6, 1e-6);
  corelib::LogCapture log;
  // One pair with an empty list of lengths is refused with a message, the script side of the rule
  // that the two lists must pair up.
  host.Invoke(retarget->rawget("SetupBoneData"), {RowsValue({{1, 2}}), List({}), value::Value::number(1)});
  EXPECT_TRUE(
      log.Contains("laplacianretarget.SetupBoneData: joint pairs and one length per pair are needed"));
}

}  // namespace
}  // namespace glimmora::posepipeline
