/*
 * Drives an avatar from estimated body poses, passing each frame's pose through the facade twice:
 * raw, so that collisions and physics work on it, then retargeted and filtered. Initialize sets up
 * the camera, lights, pose modules and avatar that the frame relies on. SyncUpdate hands the
 * clock's step to DriveBody and, when that gives up early, steps the facade by itself. The
 * runtime's modules are shared state, so the order of calls within a frame matters.
 */
#include "avatar/entries/halv3d_test.h"

#include <sstream>
#include <string>

#include "avatar/entries/pose_values.h"
#include "avatar/entries/test_avatar.h"
#include "avatar/halvine3d/environment_config.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/model/skeleton_node.h"
#include "avatar/halvine3d/node_manager.h"
#include "core/logging.h"
#include "detection_sources/videodecet.h"
#include "platform/posepipeline/collisionhandler.h"
#include "platform/posepipeline/debug_views.h"
#include "platform/posepipeline/filters.h"
#include "platform/posepipeline/laplacianretarget.h"
#include "platform/posepipeline/skeletonfit_pos.h"
#include "platform/posepipeline/vnectdection_file.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::avatar::entries {
namespace {

using Op = feature::AvatarTestEntry;
using namespace halv3d;

constexpr float kNear = 1.0f, kFar = 7.0f;
const maths::vector3 kCameraAt{0.0f, 1.0f, 2.5f}, kLookAt{0.0f, 1.0f, 0.0f}, kUp{0.0f, 1.0f, 0.0f};
constexpr float kMaxShadowDistance = 10.0f;
const maths::vector3 kAmbient{0.08f, 0.08f, 0.08f};
const maths::vector3 kLightDirection{1.0f, -0.8f, -1.0f};
const maths::vector3 kLightColour{1.0f, 1.0f, 1.0f};

// The estimator's camera (heatmap height, principal point's u, focal length) and the filters.
constexpr double kHeatmapHeight = 46, kCentreU = 12, kFocal = 23;
const std::vector<double> kAverageWeights{7, 4, 2, 1, 0.5};

// The retargeting, set up every frame; joints counted from 1.
constexpr std::size_t kPoseJoints = 14;
// Joint numbers, not indices: joints 7 and 10 sit at indices 6 and 9 of the pose vectors.
const std::vector<int> kStaticAnchors{7, 10};
constexpr double kAnchorWeight = 4000.0;
constexpr double kCollisionWeight = 2000.0;
constexpr int kLinkFrames = 200;
// Joints 1 to 14 each head one entry, except 7 and 10, which are held as static anchors instead.
const std::vector<optimization::BoneLink> kBoneLinks{
    {2, {4, 7, 10, 13, 14}}, {3, {4, 7, 10, 13, 14, 6}}, {5, {1, 7, 10, 13, 14}}, {6, {1, 7, 10, 13, 14, 3}},
    {8, {1, 4, 10, 11, 12}}, {9, {1, 4, 10, 11, 12}},    {11, {1, 4, 7, 8, 9}},   {12, {1, 4, 7, 8, 9}},
    {13, {1, 4, 7, 10}},     {14, {1, 4, 7, 10}},        {1, {4, 7, 10}},         {4, {1, 7, 10}}};
constexpr double kLinkWeight = 20.0;
// Parent first, child second. DriveBody measures one length for each pair in this order, so the
// lengths line up with the pairs by position. Joints 13 and 14 are in no pair.
const std::vector<std::pair<int, int>> kBonePairs{{1, 2}, {2, 3}, {4, 5},   {5, 6},
                                                  {7, 8}, {8, 9}, {10, 11}, {11, 12}};
constexpr double kPairWeight = 2000.0;

// Writes the size, then one line for each row: a 2 x 3 matrix gives "collision matrix 2 x 3" and
// two lines of three numbers. A matrix without rows gives the size alone.
std::string MatrixText(const Eigen::MatrixXd& m) {
  std::ostringstream text;
  text << "collision matrix " << m.rows() << " x " << m.cols();
  for (Eigen::Index r = 0; r < m.rows(); ++r) {
    text << "\n ";
    for (Eigen::Index c = 0; c < m.cols(); ++c) text << ' ' << m(r, c);
  }
  return text.str();
}

}  // namespace

halv3d_test::halv3d_test(runtime::Runtime& runtime) : AvatarTestPage(runtime, kHalv3dTest) {
  Bind(Op::Initialize, [this] { return Initialize(); });
  Bind(Op::SyncUpdate, [this] { SyncUpdate(); });
  BindCreateCameras(
      [this](float nearPlane, float farPlane, const maths::vector3& pos, const maths::vector3& lookat,
             const maths::vector3& up) { CreateCameras(nearPlane, farPlane, pos, lookat, up); });
  // The function keeps a pointer to the runtime's module, so it may be called only while the
  // runtime still holds that module. Frames go through the member, so replacing it changes the
  // correction without touching the module.
  posepipeline::camera_correction* correction = &runtime.Get<posepipeline::camera_correction>();
  correct = [correction](const std::vector<Eigen::Vector2d>& pose2d,
                         const std::vector<Eigen::Vector3d>& pose3d) {
    return correction->Correct(pose2d, pose3d);
  };
}

halv3d_test::~halv3d_test() {
  // There is no environment until CreateCameras has run, and either light may be null, so each is
  // checked before it is destroyed.
  if (environment) {
    if (environment->Ambient()) environment->Ambient()->Destroy();
    if (environment->Directional()) environment->Directional()->Destroy();
  }
}

void halv3d_test::CreateCameras(float nearPlane, float farPlane, const maths::vector3& pos,
                                const maths::vector3& lookat, const maths::vector3& up) {
  // The base makes the main camera first, because MakeLights builds the environment over
  // maincamera.
  AvatarTestPage::CreateCameras(nearPlane, farPlane, pos, lookat, up);
  MakeLights();
}

void halv3d_test::MakeLights() {
  // CreateCameras can be called again as an operation. The previous lights are destroyed here
  // before their environment is replaced, so that they do not add to the new ones.
  if (environment) {
    if (environment->Ambient()) environment->Ambient()->Destroy();
    if (environment->Directional()) environment->Directional()->Destroy();
  }
  environment = std::make_unique<halvine3d::EnvironmentConfig>(maincamera, kMaxShadowDistance);
  environment->AmbientLight(kAmbient);
  // The direction has length sqrt(2.64), about 1.625, so the light gets roughly (0.615, -0.492,
  // -0.615).
  environment->DirectionLight(glm::normalize(kLightDirection), kLightColour);
}

bool halv3d_test::Initialize() {
  runtime::Runtime& rt = Runtime();
  StartClock();
  CreateCameras(kNear, kFar, kCameraAt, kLookAt, kUp);
  StartAvatarScene();
  // The detection source and the estimator are given the same recording; a change of folder has to
  // reach both.
  kImageRecording.StartOn(rt.Get<detection_sources::videodecet>().Source());
  rt.Get<posepipeline::vnectdection_file>().Initialize(kPoseModel, kImageRecording.folder);
  rt.Get<posepipeline::lowpassfilter>().Initialize(0, 1.3, 0, 0.5);
  rt.Get<posepipeline::exp_moving_avg>().Initialize(kAverageWeights);
  posepipeline::camera_correction& correction = rt.Get<posepipeline::camera_correction>();
  correction.Initialize(kHeatmapHeight, kCentreU, kFocal);
  // Takes the view matrix from the correction, so it must follow correction.Initialize.
  rt.Get<posepipeline::skeletonfit_pos>().Initialize(
      std::vector<double>(kFitLengths.begin(), kFitLengths.end()),
      std::vector<std::pair<int, int>>(kFitPairs.begin(), kFitPairs.end()), correction.viewmat());
  rt.Get<posepipeline::debugske>().Initialize();
  LoadAvatar();
  // Registered after the modules and the avatar are set up, since SyncUpdate uses them.
  RegisterFrameCallbacks();
  core::LOG("initialize done");
  return true;
}

void halv3d_test::LoadAvatar() {
  TestAvatar avatar = LoadTestAvatar(Runtime(), Name(), kAvatarFiles);
  manager = std::move(avatar.manager);
  fitting = std::move(avatar.fitting);
}

void halv3d_test::SyncUpdate() {
  const double def = Timespan();
  // DriveBody returns false only before its own facade Update, and calls that once when it
  // succeeds. Either way the physics steps once a frame; a new early return placed after that call
  // would step it twice.
  if (!DriveBody(def)) Runtime().Get<halvine3d::halvine3D>().Update(value::Value::number(def));
}

bool halv3d_test::DriveBody(double def) {
  runtime::Runtime& rt = Runtime();
  detection_sources::videodecet& input = rt.Get<detection_sources::videodecet>();
  input.Update(def);
  if (!noCurrentFrameSaid_) {
    core::LOG(Name() +
              ": the detection source offers no current frame; the estimator counts the recording's frames");
    noCurrentFrameSaid_ = true;
  }
  const std::optional<posepipeline::PoseEstimate> estimate =
      rt.Get<posepipeline::vnectdection_file>().Estimate();
  // The size check covers the fixed indices below, up to 13 in both poses. Extra joints are
  // ignored.
  if (!estimate || estimate->pose3d.size() < kPoseJoints || estimate->pose2d.size() < kPoseJoints)
    return false;

  // 2. The root as joint 15: (0, 0, 0) in 3D, the middle of the hips (joints 7 and 10) in 2D.
  std::vector<Eigen::Vector3d> pose3d;
  std::vector<Eigen::Vector2d> pose2d;
  for (std::size_t i = 0; i < kPoseJoints; ++i) {
    const maths::vector3& p = estimate->pose3d[i];
    const maths::vector2& q = estimate->pose2d[i];
    pose3d.emplace_back(p.x, p.y, p.z);
    pose2d.emplace_back(q.x, q.y);
  }
  pose3d.emplace_back(0, 0, 0);
  // Hips at (10, 20) and (14, 22) give a root at (12, 21).
  pose2d.push_back((pose2d[6] + pose2d[9]) / 2);

  // 3. The root offset, millimetres.
  const std::optional<posepipeline::CameraCorrection> correction =
      correct ? correct(pose2d, pose3d) : std::nullopt;
  // Leaves before rawRootOffset is written, so the offsets and the filtered pose keep the values
  // of the last driven frame.
  if (!correction) return false;
  // A translation of (5, -20, 300) becomes (5, 980, 1300).
  rawRootOffset = correction->translation + kRootShift;
  const value::Value rotation = Vector3Value(correction->rotation);

  // 4. Joints 1 to 14 in metres, y and z negated.
  std::vector<maths::vector3> converted;
  // The loop stops before the added root. A joint at (100, -500, 200) millimetres becomes (0.1,
  // 0.5, -0.2) metres.
  for (std::size_t i = 0; i < kPoseJoints; ++i)
    converted.emplace_back(static_cast<float>(pose3d[i].x() / 1000),
                           static_cast<float>(-pose3d[i].y() / 1000),
                           static_cast<float>(-pose3d[i].z() / 1000));

  halvine3d::halvine3D& facade = rt.Get<halvine3d::halvine3D>();
  const value::Value defValue = value::Value::number(def);
  // The raw pose goes in before CaculatePD, so the collision rows belong to this frame's pose and
  // not to the last one.
  facade.UpdatePose(defValue, PointsValue(converted), Vector3Value(rawRootOffset), rotation);
  posepipeline::CollisionRows collision = rt.Get<posepipeline::collisionhandler>().CaculatePD();
  // Logged here because the matrix is moved into the retargeting further down.
  core::LOG(MatrixText(collision.matrix));
  facade.Update(defValue);

  // 8, 9. The model's current pose, and the pose retargeted onto its bone lengths.
  std::vector<maths::vector3> current = fitting ? fitting->GetCurrentPose() : std::vector<maths::vector3>{};
  // Without a fitting node, or with too few joints from it, the estimate stands in for the model's
  // pose, and the bone lengths below are then the estimate's own.
  if (current.size() < kPoseJoints) current = converted;
  rt.Get<posepipeline::debugske>().Draw(current);
  std::vector<double> lengths;
  // Joint numbers become indices by subtracting 1: the pair (2, 3) measures from current[1] to
  // current[2].
  for (const auto& [parent, child] : kBonePairs)
    lengths.push_back(glm::length(current[static_cast<std::size_t>(child - 1)] -
                                  current[static_cast<std::size_t>(parent - 1)]));
  posepipeline::laplacianretarget& retarget = rt.Get<posepipeline::laplacianretarget>();
  // Setup is repeated in full each frame, as the poses, collision rows and lengths change;
  // Minimize comes after all of it.
  retarget.SetupInitPose(EigenPose(converted), EigenPose(current));
  retarget.SetupCollisionMat(std::move(collision.matrix), std::move(collision.vector), kCollisionWeight);
  retarget.SetupStaticAnchor(kStaticAnchors, kAnchorWeight);
  retarget.SetupFrameLinkData(kLinkFrames);
  retarget.CaculateWeightFromLink(kBoneLinks, kLinkWeight);
  retarget.SetupBoneData(kBonePairs, lengths, kPairWeight);
  const optimization::Pose3 solved = retarget.Minimize();

  // 10. The pose and the root offset filtered together.
  posepipeline::Rows rows;
  for (std::size_t i = 0; i < kPoseJoints; ++i) {
    const maths::vector3& unsolved = converted[i];
    // A joint the solver did not return keeps its converted position, so there are always 14 joint
    // rows.
    const Eigen::Vector3d p =
        i < solved.size() ? solved[i] : Eigen::Vector3d(unsolved.x, unsolved.y, unsolved.z);
    rows.push_back({p.x(), p.y(), p.z()});
  }
  // The offset becomes row index 14, read back as smooth[kPoseJoints]. The reads below rely on
  // Filter returning 15 rows of three values in the same order.
  rows.push_back({rawRootOffset.x(), rawRootOffset.y(), rawRootOffset.z()});
  const posepipeline::Rows smooth = rt.Get<posepipeline::lowpassfilter>().Filter(rows);
  // The member outlives the frame; without clearing it would grow by 14 joints each time.
  filtered.clear();
  for (std::size_t i = 0; i < kPoseJoints; ++i)
    filtered.emplace_back(static_cast<float>(smooth[i][0]), static_cast<float>(smooth[i][1]),
                          static_cast<float>(smooth[i][2]));
  rootOffset = Eigen::Vector3d(smooth[kPoseJoints][0], smooth[kPoseJoints][1], smooth[kPoseJoints][2]);

  // 11. The second pose; inverse kinematics has nothing to do on this skeleton.
  const value::Value offsetValue = Vector3Value(rootOffset);
  // Only the pose and the offset are smoothed; the rotation is the same one the first UpdatePose
  // took.
  facade.UpdatePose(defValue, PointsValue(filtered), offsetValue, rotation);
  facade.UpdateIK(offsetValue, rotation, value::Value());
  return true;
}

}  // namespace glimmora::avatar::entries
