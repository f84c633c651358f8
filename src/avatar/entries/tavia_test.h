#pragma once
// tavia_test: the dressed-avatar pose test entry, which a desktop test host loads by name. It
// assembles a dressed avatar (ten garment packages, a skybox, a skeleton with inverse kinematics)
// through the avatar facade and drives it every frame from the body pose of the detection input's
// frame and from the face's expression; a horizontal drag orbits the camera (AvatarTestPage).
//
// Operations, beside the shared ones:
//   AttachRenderTarget(fbo, texture)  logs "platform android, fbo:" + the id (on every platform), makes
//                                     a 2D target over the host's frame buffer with a colour-0
//                                     attachment over the host's texture at the framework's
//                                     resolution and attaches it to the main camera (to the one
//                                     Initialize makes when it is called before); true. A target the
//                                     engine refuses answers false, logged.
//   SetVideoTexture(size, texture)    both to the detection input's SetTexture, without a pixel
//                                     format; true.
//   Initialize                        between the debug hooks, start-up in the steps of Initialize below;
//                                     true.
//   SyncUpdate                        between the debug hooks, the frame (Frame below).
//
// Start-up: the detectors (RegisterAllSeg; SetSegMark of the face type, which logs the registry's
// error where it holds no face detector), the expression detection without a camera, the clock, the
// main camera (near 1, far 15, from (0, 1, 2.5) at (0, 1, 0), up (0, 1, 0)), an ambient light
// (0.5, 0.5, 0.5), the default scene's main camera, shadow distance 5 and shadow quality 0 with shadows
// on, a directional light (0.294, 0.294, 0.294) along (0.27, -0.452, -0.85) normalised casting opaque
// shadows, the facade, textureloader, emptyimage and the render queue over the main camera, the
// detection input over kBodyRecording and the estimator, the filters and debug views, the background,
// the garments and the skeleton with inverse kinematics (kAvatarFiles), the fitting node (the pose
// node, else the skeleton node) and the collision terms over it, the six capsules (kCapsules) under the
// skeleton node's joints, the retargeting and root estimation set-ups, the frame callbacks and
// "initialize done"; then the cloths (CT_CLOTH): the skirt on ("skirt", 1) with the leg capsules, the
// front and back hair on ("DollHair", 1) and ("DollHair", 2), Initialize of the three, the skirt's
// self-collision (0.005), maximum distance 0.5 and pose-match stiffness 0.03, the damping of the three
// ((0.8, 0.5, 0.8), (0.5, 0.2, 0.5), (0.6, 0.2, 0.6)), and for each hair the left-forearm,
// right-forearm and pelvis capsules, stiffness 0.008 and maximum distance 1. A cloth whose mesh the
// avatar lacks is logged and not made; the others go on.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Eigen/Core>

#include "avatar/entries/avatar_test_page.h"
#include "avatar/entries/test_avatar.h"
#include "avatar/halvine3d/halvine3d_fwd.h"
#include "maths/maths.h"
#include "pages/shell/recording.h"
#include "platform/optimization/laplacian_retarget.h"
#include "platform/optimization/root_estimate.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/nodes/light_node.h"
#include "render/nodes/trans_node.h"

namespace glimmora::avatar::entries {

inline constexpr const char* kTaviaTest = "tavia_test";
inline constexpr pages::shell::Recording kBodyRecording{"test:bodyvnect/", "%04d.jpg", "point.txt"};
inline constexpr const char* kPoseModel = "test:bodyvnect/rt07.ep_120.karvnn";
inline constexpr std::array<const char*, 10> kGarments{
    "test:tavia_ske/bottom/Halvine3D1.json", "test:tavia_ske/top/Halvine3D1.json",
    "test:tavia_ske/top/Halvine3D2.json",    "test:tavia_ske/top/Halvine3D3.json",
    "test:tavia_ske/leg/Halvine3D.json",     "test:tavia_ske/hair/Halvine3D.json",
    "test:tavia_ske/neck/Halvine3D.json",    "test:tavia_ske/head/Halvine3D.json",
    "test:tavia_ske/eye/Halvine3D.json",     "test:tavia_ske/hand/Halvine3D.json"};
inline constexpr TestAvatarFiles kAvatarFiles{"test:tavia_ske/IBLSkybox/Halvine3D.json", kGarments,
                                              "test:tavia_ske/skeleton", true};

// The root estimation's start before the first frame, and the move from the estimated root (with y
// and z negated) to the root offset, millimetres.
inline const Eigen::Vector3d kFirstRoot{0, 0, 3000};
inline const Eigen::Vector3d kRootShift{0, 1000, 1000};

// A collider capsule: a node under a joint of the skeleton node with a kinematic capsule body.
struct CapsuleSpec {
  const char* name;
  const char* joint;
  maths::vector3 position;
  float radius;
  float height;
  int axis;  // 1 = x, 2 = y, 3 = z
  std::optional<int> group, mask;
};
inline const std::array<CapsuleSpec, 6> kCapsules{{
    {"right leg", "m_avg_R_Hip", {0.005f, -0.16f, 0.01f}, 0.07f, 0.23f, 2, 1, 1},
    {"left leg", "m_avg_L_Hip", {0.005f, -0.16f, 0.01f}, 0.07f, 0.23f, 2, 1, 1},
    {"pelvis", "m_avg_Pelvis", {0.0f, 0.14f, 0.0f}, 0.1f, 0.3f, 2, 1, 1},
    {"shoulder", "m_avg_Spine2", {0.0f, -2.5f, -4.0f}, 0.07f, 0.08f, 1, 2, 1},
    {"right forearm", "m_avg_R_Elbow", {-0.2f, 0.0f, 0.0f}, 0.035f, 0.28f, 1, std::nullopt, std::nullopt},
    {"left forearm", "m_avg_L_Elbow", {0.18f, 0.0f, 0.0f}, 0.035f, 0.28f, 1, std::nullopt, std::nullopt},
}};
enum CapsuleIndex { kRightLeg, kLeftLeg, kPelvis, kShoulder, kRightForearm, kLeftForearm };

struct Capsule {
  std::shared_ptr<render::TransNode> node;
  std::shared_ptr<tamrixcore::RigidBodyComponent> body;
};

class tavia_test : public AvatarTestPage {
 public:
  explicit tavia_test(runtime::Runtime& runtime);
  ~tavia_test() override;

  bool AttachRenderTarget(std::int64_t fbo, std::int64_t texture);
  bool SetVideoTexture(const std::optional<maths::vector2>& size, std::optional<std::uint32_t> texture);
  bool Initialize();
  void SyncUpdate();

  // The root offset (millimetres) of a root estimate: (r1, -r2, -r3) + kRootShift.
  static Eigen::Vector3d RootOffset(const Eigen::Vector3d& root);

  // The entry's state.
  std::shared_ptr<render::LightNode> ambient, directional;
  std::shared_ptr<halvine3d::NodeManager> manager;
  std::shared_ptr<halvine3d::SkeletonNode> fitting;
  std::array<Capsule, 6> capsules;
  optimization::LaplacianRetarget retarget;
  optimization::RootEstimate rootEstimate;
  Eigen::Vector3d lastRoot = kFirstRoot;
  bool firstFrame = false;
  // The last frame's root offset (millimetres) and retargeted pose (metres), as the facade took them.
  Eigen::Vector3d rootOffset = Eigen::Vector3d::Zero();
  std::vector<maths::vector3> retargeted;
  // How many frames cleared the capsules' motion.
  int motionClears = 0;
  // The cloths (none where the avatar lacks the mesh) and the calls start-up made on them, in order
  // ("<cloth>: <call> <values>").
  std::shared_ptr<tamrixcore::ClothComponent> skirt, frontHair, backHair;
  std::vector<std::string> clothCalls;

 private:
  void MakeLights();
  void LoadAvatar();
  void MakeCapsules();
  void SetUpSolvers();
  void MakeCloths();
  std::shared_ptr<tamrixcore::ClothComponent> MakeCloth(const char* name, const char* itemType, int mesh);
  // Steps 1 to 9 of the frame: the estimate, the root, the retargeted pose to the facade. A frame
  // without an estimate leaves the body as it stands.
  void DriveBody(double def);

  tamrixcore::RenderTargetPtr screen_;
};

}  // namespace glimmora::avatar::entries
