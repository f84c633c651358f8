#pragma once
// halv3d_test: the avatar pose-driving test entry, which a desktop test host loads by name. It
// assembles an avatar without inverse kinematics (six garment packages, a skybox, a skeleton) through
// the avatar facade, lights it with the avatar's environment lights, and drives it every frame from the
// body poses the file-driven estimator answers for the recorded image sequence: the camera correction
// places the root, the raw pose is applied, the avatar's physics steps, the pose is retargeted onto the
// model's own bone lengths, low-pass filtered together with the root and applied again. A horizontal
// drag orbits the camera (AvatarTestPage). It offers no render-target or video-texture operation.
//
// Operations, beside the shared ones:
//   Initialize     between the debug hooks, start-up below; true.
//   SyncUpdate     between the debug hooks, the frame below.
//   CreateCameras  the main camera, then its EnvironmentConfig (shadow distance 10) with an ambient
//                  light (0.08, 0.08, 0.08) and a directional light (1, 1, 1) along (1, -0.8, -1)
//                  normalised.
//
// Start-up: the clock; the main camera and lights (near 1, far 7, from (0, 1, 2.5) at (0, 1, 0), up
// (0, 1, 0)); the facade, textureloader, emptyimage and the render queue over the main camera; the
// detection input over kImageRecording and the estimator (kPoseModel); lowpassfilter (0, 1.3, 0, 0.5),
// exp_moving_avg (7, 4, 2, 1, 0.5), camera_correction (46, 12, 23), skeletonfit_pos (kFitLengths,
// kFitPairs, the correction's viewmat) and debugske; the background, the six garments in order and
// the skeleton without inverse kinematics (kAvatarFiles); the fitting node (the pose node, else the
// skeleton node) and the collision handler over it; the frame callbacks; "initialize done".
//
// The frame (def the clock's step):
//   1. the detection input steps by def; the estimate of the current frame (the desktop sources offer
//      no current frame: the estimator counts the recording's frames itself, said once in the log);
//   2. a 15th 3D joint (0, 0, 0) and a 15th 2D point, the midpoint of 2D joints 7 and 10;
//   3. the camera correction: the root offset is its translation + kRootShift (millimetres);
//   4. joints 1 to 14 to metres with y and z negated;
//   5. UpdatePose(def, that pose, the root offset, the correction's rotation);
//   6. the collision handler's matrix and vector (CaculatePD of the fitting node's pose), the matrix
//      logged ("collision matrix" and its rows);
//   7. Update(def): the avatar's physics;
//   8. the fitting node's current pose, drawn in debugske;
//   9. the retargeting set up anew (SetupInitPose, SetupCollisionMat 2000, SetupStaticAnchor 7 and 10
//      4000, SetupFrameLinkData 200, CaculateWeightFromLink with the twelve links and 20, SetupBoneData
//      with the eight pairs, the model's bone lengths measured on the current pose, 2000) and Minimize;
//  10. the 14 retargeted joints and the root offset as a 15th row through lowpassfilter;
//  11. UpdatePose(def, the filtered pose, the filtered offset, the rotation), then UpdateIK(the filtered
//      offset, the rotation) without scores. UpdateCL is never called.
// A frame without an estimate of 14 joints in both poses, or whose correction is refused, steps the
// physics alone (Update) and leaves the body as it stands.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <Eigen/Core>

#include "avatar/entries/avatar_test_page.h"
#include "avatar/entries/test_avatar.h"
#include "avatar/halvine3d/halvine3d_fwd.h"
#include "maths/maths.h"
#include "pages/shell/recording.h"
#include "platform/posepipeline/camera_correction.h"

namespace glimmora::avatar::entries {

inline constexpr const char* kHalv3dTest = "halv3d_test";

namespace halv3d {
inline constexpr pages::shell::Recording kImageRecording{"test:test_images/03.3/", "%04d.jpg", "point.txt"};
inline constexpr const char* kPoseModel = "test:halvine3d/vnectmodel/graph.mnn";
// Legs and socks are one model.
inline constexpr std::array<const char*, 6> kGarments{
    "test:3dhalvine/Hair/Halvine3D.json", "test:3dhalvine/Head/Halvine3D.json",
    "test:3dhalvine/Tops/Halvine3D.json", "test:3dhalvine/Pants/Halvine3D.json",
    "test:3dhalvine/Legs/Halvine3D.json", "test:3dhalvine/Shoes/Halvine3D.json"};
inline constexpr TestAvatarFiles kAvatarFiles{"test:3dhalvine/Skybox/Halvine3D.json", kGarments,
                                              "test:3dhalvine/skeleton", false};

// The skeleton fit's tables: row k is bone k, joints counted from 1 (15 the root), millimetres.
inline constexpr std::array<std::pair<int, int>, 15> kFitPairs{{{15, 13},
                                                                {13, 14},
                                                                {15, 1},
                                                                {1, 2},
                                                                {2, 3},
                                                                {15, 4},
                                                                {4, 5},
                                                                {5, 6},
                                                                {15, 7},
                                                                {7, 8},
                                                                {8, 9},
                                                                {15, 10},
                                                                {10, 11},
                                                                {11, 12},
                                                                {15, 15}}};
inline constexpr std::array<double, 15> kFitLengths{102, 53,  90, 57, 43,  90, 57, 43,
                                                    25,  100, 75, 25, 100, 75, 0};

// The move from the correction's translation to the root offset, millimetres.
inline const Eigen::Vector3d kRootShift{0, 1000, 1000};
}  // namespace halv3d

class halv3d_test : public AvatarTestPage {
 public:
  // The camera correction a frame asks: the 2D pose (heatmap cells) and the 3D pose (millimetres), each
  // with the root as joint 15.
  using Correction = std::function<std::optional<posepipeline::CameraCorrection>(
      const std::vector<Eigen::Vector2d>& pose2d, const std::vector<Eigen::Vector3d>& pose3d)>;

  explicit halv3d_test(runtime::Runtime& runtime);
  ~halv3d_test() override;

  bool Initialize();
  void SyncUpdate();
  void CreateCameras(float nearPlane, float farPlane, const maths::vector3& pos, const maths::vector3& lookat,
                     const maths::vector3& up);

  // The entry's state.
  std::unique_ptr<halvine3d::EnvironmentConfig> environment;
  std::shared_ptr<halvine3d::NodeManager> manager;
  std::shared_ptr<halvine3d::SkeletonNode> fitting;
  // The runtime's camera_correction unless replaced.
  Correction correct;
  // The last driven frame: the root offset before and after filtering (millimetres) and the pose the
  // second UpdatePose took (metres).
  Eigen::Vector3d rawRootOffset = Eigen::Vector3d::Zero(), rootOffset = Eigen::Vector3d::Zero();
  std::vector<maths::vector3> filtered;

 private:
  void MakeLights();
  void LoadAvatar();
  // Steps 1 to 11 of the frame; false (the body left as it stands) without an estimate or correction.
  bool DriveBody(double def);

  bool noCurrentFrameSaid_ = false;
};

}  // namespace glimmora::avatar::entries
