/*
 * Drives an avatar's body and face from video frames while physics capsules on its joints push its
 * skirt and hair cloths. Initialize builds everything in dependency order: cameras before lights,
 * avatar before capsules, capsules before cloths. SyncUpdate then runs a frame: DriveBody turns a
 * pose estimate into a root offset and a retargeted pose for the avatar facade, the expression
 * data follows, and the scene is stepped last. Root position, capsules and the first-frame flag
 * carry over between frames. A frame without a usable pose leaves the body data as it was, but
 * expression and scene still advance.
 */
#include "avatar/entries/tavia_test.h"

#include <utility>

#include "avatar/emoji/expression_detect.h"
#include "avatar/entries/pose_values.h"
#include "avatar/entries/test_avatar.h"
#include "avatar/halvine3d/emoji_value.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/model/skeleton_node.h"
#include "avatar/halvine3d/node_manager.h"
#include "core/logging.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/host_frame_size.h"
#include "detection_sources/videodecet.h"
#include "engine/scene/scene_extension.h"
#include "pages/shell/host_target.h"
#include "platform/posepipeline/collisionhandler.h"
#include "platform/posepipeline/debug_views.h"
#include "platform/posepipeline/filters.h"
#include "platform/posepipeline/vnectdection.h"
#include "platform/tamrixcore/cloth_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/scene.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::avatar::entries {
namespace {

using Op = feature::AvatarTestEntry;

constexpr float kNear = 1.0f, kFar = 15.0f;
// Position and target are 2.5 apart along z, so with kNear and kFar the visible depth runs from z
// = 1.5 down to z = -12.5.
const maths::vector3 kCameraAt{0.0f, 1.0f, 2.5f}, kLookAt{0.0f, 1.0f, 0.0f}, kUp{0.0f, 1.0f, 0.0f};
const maths::vector3 kAmbient{0.5f, 0.5f, 0.5f};
const maths::vector3 kDirectionalColour{0.294f, 0.294f, 0.294f};
// Close to unit length but not exactly, so MakeLights normalizes it before use.
const maths::vector3 kLightDirection{0.27f, -0.452f, -0.85f};
constexpr float kMaxShadowDistance = 5.0f;
constexpr tamrixcore::ShadowQuality kShadowQuality = static_cast<tamrixcore::ShadowQuality>(0);

// The retargeting and root-estimation set-ups, joints counted from 1.
const std::vector<int> kStaticAnchors{7, 10};
constexpr double kAnchorWeight = 4000.0;
// Four separate chains of three joints: 1-2-3, 4-5-6, 7-8-9 and 10-11-12. Joints 13 and 14 belong
// to no pair.
const std::vector<std::pair<int, int>> kBonePairs{{1, 2}, {2, 3}, {4, 5},   {5, 6},
                                                  {7, 8}, {8, 9}, {10, 11}, {11, 12}};
constexpr double kPairWeight = 2000.0;
// Each entry is a joint followed by the joints it is linked to. Joints 7 and 10, the static
// anchors, have no entry of their own and appear only as targets. The numbers must stay within 1
// to kSolverJoints.
const std::vector<optimization::BoneLink> kBoneLinks{
    {2, {4, 7, 10, 13, 14}}, {3, {4, 7, 10, 13, 14, 6}}, {5, {1, 7, 10, 13, 14}}, {6, {1, 7, 10, 13, 14, 3}},
    {8, {1, 4, 10, 11, 12}}, {9, {1, 4, 10, 11, 12}},    {11, {1, 4, 7, 8, 9}},   {12, {1, 4, 7, 8, 9}},
    {13, {1, 4, 7, 10}},     {14, {1, 4, 7, 10}},        {1, {4, 7, 10}},         {4, {1, 7, 10}}};
constexpr double kLinkWeight = 20.0;
constexpr int kLinkFrames = 200;
constexpr double kCollisionWeight = 2000;
constexpr int kSolverJoints = 14;
constexpr double kFx = 23, kFy = 23, kCx = 6, kCy = 12;
constexpr double kContinueWeight = 0.003;
// The smallest pose DriveBody accepts and the number of joints it retargets. It has to agree with
// kSolverJoints, because the solver is handed poses of this length.
constexpr std::size_t kPoseJoints = 14;

// The cloths.
constexpr float kSkirtSelfDistance = 0.005f, kSkirtMaxDistance = 0.5f, kSkirtStiffness = 0.03f;
// In all three cloths the y component is lower than x and z, so the cloth is damped less
// vertically than sideways.
const maths::vector3 kSkirtDamping{0.8f, 0.5f, 0.8f};
const maths::vector3 kFrontHairDamping{0.5f, 0.2f, 0.5f};
const maths::vector3 kBackHairDamping{0.6f, 0.2f, 0.6f};
constexpr float kHairStiffness = 0.008f, kHairMaxDistance = 1.0f;

value::Value NumbersValue(const std::vector<double>& numbers) {
  value::TablePtr list = value::Table::Make();
  for (double n : numbers) list->push(value::Value::number(n));
  return value::Value(list);
}

// Without a posture the result is an empty value rather than a record with default fields, so the
// facade can tell "no face" from a face at the origin.
value::Value PostureValue(const std::optional<detection::Posture>& posture) {
  if (!posture) return {};
  value::TablePtr record = value::Table::Make();
  record->rawset("position", value::Value(posture->position));
  record->rawset("rotation", value::Value(posture->rotation));
  return value::Value(record);
}

}  // namespace

// The bound lambdas hold a bare `this`, so they are valid only as long as the page itself lives.
tavia_test::tavia_test(runtime::Runtime& runtime) : AvatarTestPage(runtime, kTaviaTest) {
  Bind(Op::Initialize, [this] { return Initialize(); });
  Bind(Op::SyncUpdate, [this] { SyncUpdate(); });
  using Own = feature::TaviaTestEntry;
  Bind(Own::AttachRenderTarget, [this](std::optional<std::int64_t> fbo, std::optional<std::int64_t> texture) {
    // Both names are required; a call that lacks either is logged and answered with false, leaving
    // the current screen target in place.
    if (!fbo || !texture) {
      core::ERROR(Name() + ": AttachRenderTarget needs a frame buffer and a texture");
      return false;
    }
    return AttachRenderTarget(*fbo, *texture);
  });
  // Unlike the render target, a missing texture is not refused here: it is passed on as an absent
  // value, and the operation still returns true.
  Bind(Own::SetVideoTexture, [this](const value::Value& size, std::optional<std::int64_t> texture) {
    return SetVideoTexture(
        detection_sources::HostFrameSize(size),
        texture ? std::optional<std::uint32_t>(pages::shell::HostGlName(*texture)) : std::nullopt);
  });
}

tavia_test::~tavia_test() {
  // The nodes are null when the page goes away without Initialize having run, hence the tests
  // before each Destroy.
  for (Capsule& capsule : capsules)
    if (capsule.node) capsule.node->Destroy();
  if (ambient) ambient->Destroy();
  if (directional) directional->Destroy();
}

// Flips y and z, the same axis change DriveBody makes for the joints, but applies no scale. The
// shift is added after the flip, so it is expressed in the flipped axes: a root of (100, 50, 2000)
// gives (100, -50, -2000) plus kRootShift.
Eigen::Vector3d tavia_test::RootOffset(const Eigen::Vector3d& root) {
  return Eigen::Vector3d(root.x(), -root.y(), -root.z()) + kRootShift;
}

bool tavia_test::AttachRenderTarget(std::int64_t fbo, std::int64_t texture) {
  core::LOG("platform android, fbo:" + std::to_string(fbo));
  const maths::vector2 size = Runtime().Get<tamrixcore::Engine>().GetFramework().GetResolution();
  tamrixcore::RenderTargetPtr target = pages::shell::MakeHostTarget(size, fbo, texture);
  // Checked before screen_ is replaced, so a failed attempt keeps the earlier target.
  if (!target->isReady()) {
    core::ERROR(Name() + ": the host's render target could not be made");
    return false;
  }
  screen_ = std::move(target);
  // Works on either side of Initialize: with no camera yet the target is only remembered, and
  // Initialize attaches it once the camera exists.
  if (maincamera) maincamera->AttachRenderTarget(screen_);
  return true;
}

bool tavia_test::SetVideoTexture(const std::optional<maths::vector2>& size,
                                 std::optional<std::uint32_t> texture) {
  Runtime().Get<detection_sources::videodecet>().Source().SetTexture(size, texture, tamrixcore::PF_AUTO);
  return true;
}

bool tavia_test::Initialize() {
  runtime::Runtime& rt = Runtime();
  detection::faceseg& registry = rt.Get<detection::faceseg>();
  registry.RegisterAllSeg();
  registry.SetSegMark(detection_defined::detectType::Face, true);
  rt.Get<emoji::ExpressionDetect>().Initialize();
  StartClock();
  // Has to precede the attachment below and MakeLights, as both dereference maincamera.
  CreateCameras(kNear, kFar, kCameraAt, kLookAt, kUp);
  if (screen_) maincamera->AttachRenderTarget(screen_);
  MakeLights();
  StartAvatarScene();
  kBodyRecording.StartOn(rt.Get<detection_sources::videodecet>().Source());
  rt.Get<posepipeline::vnectdection>().Initialize(kPoseModel, kBodyRecording.folder);
  rt.Get<posepipeline::lowpassfilter>().Initialize(0, 1.5, 0, 1.0);
  rt.Get<posepipeline::fourier_filtering>().Initialize();
  rt.Get<posepipeline::exp_moving_avg>().Initialize({7, 4, 2, 1, 0.5});
  rt.Get<posepipeline::debugske>().Initialize();
  rt.Get<posepipeline::debug2d>().Initialize();
  // Fills manager and fitting. MakeCapsules needs the manager's skeleton and MakeCloths its
  // meshes, so neither can move above this call.
  LoadAvatar();
  MakeCapsules();
  firstFrame = true;
  SetUpSolvers();
  RegisterFrameCallbacks();
  core::LOG("initialize done");
  // Comes after MakeCapsules because the cloths are handed the capsule nodes. The "initialize
  // done" line is therefore logged before the cloths exist.
  MakeCloths();
  return true;
}

void tavia_test::MakeLights() {
  ambient = std::make_shared<render::LightNode>(tamrixcore::LT_AMBIENT);
  ambient->SetColor(kAmbient);
  // The camera and shadow settings belong to the default scene and are skipped when there is none;
  // the directional light is made either way.
  if (tamrixcore::ScenePtr scene = render::GetDefaultScene()) {
    scene->SetMainCamera(maincamera->GetNode());
    scene->SetMaxShadowDistance(kMaxShadowDistance);
    scene->SetShadowQuality(kShadowQuality);
    scene->GetEnvironmentSystem().EnableShadow(true);
  }
  directional = std::make_shared<render::LightNode>(tamrixcore::LT_DIRECTIONAL);
  directional->SetColor(kDirectionalColour);
  directional->SetLocalDirection(glm::normalize(kLightDirection));
  directional->EnableShadowCaster(tamrixcore::OPAQUE_SHADOW);
}

void tavia_test::LoadAvatar() {
  TestAvatar avatar = LoadTestAvatar(Runtime(), Name(), kAvatarFiles);
  manager = std::move(avatar.manager);
  fitting = std::move(avatar.fitting);
}

void tavia_test::MakeCapsules() {
  const std::shared_ptr<halvine3d::SkeletonNode> skeleton = manager ? manager->skeletonNode : nullptr;
  for (std::size_t i = 0; i < kCapsules.size(); ++i) {
    const CapsuleSpec& spec = kCapsules[i];
    Capsule& capsule = capsules[i];
    if (capsule.node) capsule.node->Destroy();
    capsule = {};
    capsule.node = std::make_shared<render::TransNode>();
    capsule.node->SetLocalScale(1, 1, 1);
    capsule.node->SetLocalPosition(spec.position);
    if (!skeleton || !skeleton->skeleton ||
        !skeleton->skeleton->AttachNodeToJoint(spec.joint, capsule.node->node))
      core::ERROR(Name() + ": the " + spec.name + " capsule finds no joint " + spec.joint);
    // The cast gives null if no rigid body comes back; the node is then kept without a shape, and
    // later users of body test for that.
    capsule.body = std::dynamic_pointer_cast<tamrixcore::RigidBodyComponent>(
        capsule.node->node->CreateComponent(tamrixcore::CT_RIGID_BODY));
    if (!capsule.body) continue;
    // Kinematic, so the body is moved by its joint's node and not by forces: it can push the
    // cloths without being pushed back.
    capsule.body->SetKinematic(true);
    capsule.body->SetCollisionShape(tamrixcore::CST_CAPSULE);
    capsule.body->SetCapsuleRadius(spec.radius);
    capsule.body->SetCapsuleHeight(spec.height);
    capsule.body->SetShapeField("CapsuleAxis", value::Value::integer(spec.axis));
    capsule.body->CollisionGroup = spec.group;
    capsule.body->CollisionMask = spec.mask;
    capsule.body->CleanMotion();
  }
}

// Assigning fresh solver objects drops everything learned from earlier frames, and lastRoot
// returns to kFirstRoot, so the first solve does not start from an old position.
void tavia_test::SetUpSolvers() {
  retarget = optimization::LaplacianRetarget();
  retarget.SetupStaticAnchor(kStaticAnchors, kAnchorWeight);
  retarget.SetBonePair(kBonePairs, kPairWeight);
  retarget.SetBoneLink(kBoneLinks, kLinkWeight);
  retarget.SetupFrameLinkData(kLinkFrames);
  // The bone ids come from the same collisionhandler that later supplies the penetration and
  // target terms in DriveBody, which keeps the two in step.
  retarget.SetupCollisionBone(Runtime().Get<posepipeline::collisionhandler>().getCollisionBoneId(),
                              kCollisionWeight);
  retarget.SetupCeres(kSolverJoints);
  rootEstimate = optimization::RootEstimate();
  rootEstimate.SetCameraParam(kFx, kFy, kCx, kCy);
  rootEstimate.SetContinueWeight(kContinueWeight);
  lastRoot = kFirstRoot;
}

std::shared_ptr<tamrixcore::ClothComponent> tavia_test::MakeCloth(const char* name, const char* itemType,
                                                                  int mesh) {
  // A missing manager, node or engine node all end in the same logged null. Callers need no check
  // of their own, since the helpers in MakeCloths skip null cloths.
  const std::shared_ptr<render::RenderNode> node = manager ? manager->GetMeshNode(itemType, mesh) : nullptr;
  if (!node || !node->node) {
    core::ERROR(Name() + ": " + name + " has no mesh (" + itemType + ", " + std::to_string(mesh) +
                "); it is not made");
    return nullptr;
  }
  clothCalls.push_back(std::string(name) + ": made on " + itemType + " " + std::to_string(mesh));
  return std::dynamic_pointer_cast<tamrixcore::ClothComponent>(
      node->node->CreateComponent(tamrixcore::CT_CLOTH));
}

void tavia_test::MakeCloths() {
  clothCalls.clear();
  // Records the text and then runs the body at once, so capturing locals by reference is fine. A
  // null cloth gets neither the record nor the call. The texts repeat the settings by hand:
  // changing kSkirtSelfDistance, for example, also means changing "SetSelfCollisionDistance
  // 0.005".
  const auto call = [this](const std::shared_ptr<tamrixcore::ClothComponent>& cloth, const char* name,
                           const std::string& what, auto&& body) {
    if (!cloth) return;
    clothCalls.push_back(std::string(name) + ": " + what);
    body(*cloth);
  };
  const auto addCapsule = [&](const std::shared_ptr<tamrixcore::ClothComponent>& cloth, const char* name,
                              CapsuleIndex capsule) {
    call(cloth, name, std::string("AddCapsule ") + kCapsules[static_cast<std::size_t>(capsule)].name,
         [&](tamrixcore::ClothComponent& c) {
           const Capsule& held = capsules[static_cast<std::size_t>(capsule)];
           c.AddCapsule(held.node ? held.node->node : nullptr);
         });
  };
  skirt = MakeCloth("skirt", "skirt", 1);
  // The skirt receives its capsules before Initialize, whereas the hair cloths receive theirs
  // after it, in the last loop.
  addCapsule(skirt, "skirt", kRightLeg);
  addCapsule(skirt, "skirt", kLeftLeg);
  frontHair = MakeCloth("front hair", "DollHair", 1);
  backHair = MakeCloth("back hair", "DollHair", 2);
  for (const auto& [cloth, name] :
       {std::pair{skirt, "skirt"}, {frontHair, "front hair"}, {backHair, "back hair"}})
    call(cloth, name, "Initialize", [](tamrixcore::ClothComponent& c) { c.Initialize(); });
  call(skirt, "skirt", "SetSelfCollision true",
       [](tamrixcore::ClothComponent& c) { c.SetSelfCollision(true); });
  call(skirt, "skirt", "SetSelfCollisionDistance 0.005",
       [](tamrixcore::ClothComponent& c) { c.SetSelfCollisionDistance(kSkirtSelfDistance); });
  call(skirt, "skirt", "SetMaxDistance 0.5",
       [](tamrixcore::ClothComponent& c) { c.SetMaxDistance(kSkirtMaxDistance); });
  call(skirt, "skirt", "SetPoseMatchStiffness 0.03",
       [](tamrixcore::ClothComponent& c) { c.SetPoseMatchStiffness(kSkirtStiffness); });
  call(skirt, "skirt", "SetDamping 0.8 0.5 0.8",
       [](tamrixcore::ClothComponent& c) { c.SetDamping(kSkirtDamping); });
  call(frontHair, "front hair", "SetDamping 0.5 0.2 0.5",
       [](tamrixcore::ClothComponent& c) { c.SetDamping(kFrontHairDamping); });
  call(backHair, "back hair", "SetDamping 0.6 0.2 0.6",
       [](tamrixcore::ClothComponent& c) { c.SetDamping(kBackHairDamping); });
  for (const auto& [cloth, name] : {std::pair{frontHair, "front hair"}, {backHair, "back hair"}}) {
    addCapsule(cloth, name, kLeftForearm);
    addCapsule(cloth, name, kRightForearm);
    addCapsule(cloth, name, kPelvis);
    call(cloth, name, "SetPoseMatchStiffness 0.008",
         [](tamrixcore::ClothComponent& c) { c.SetPoseMatchStiffness(kHairStiffness); });
    call(cloth, name, "SetMaxDistance 1",
         [](tamrixcore::ClothComponent& c) { c.SetMaxDistance(kHairMaxDistance); });
  }
}

void tavia_test::SyncUpdate() {
  runtime::Runtime& rt = Runtime();
  // Read once and shared, so the body, the facade and the scene all advance by the same step.
  const double def = Timespan();
  const value::Value defValue = value::Value::number(def);
  // Runs before the facade's Update and the scene's, so both see this frame's pose.
  DriveBody(def);
  emoji::ExpressionDetect& expression = rt.Get<emoji::ExpressionDetect>();
  const std::optional<detection::Posture> posture = expression.GetPosition();
  const std::optional<emoji::EmojiData> data = expression.ReceiveInputDatas();
  halvine3d::halvine3D& facade = rt.Get<halvine3d::halvine3D>();
  facade.UpdateExpression(defValue, PostureValue(posture),
                          data ? halvine3d::EmojiValue(*data) : value::Value());
  facade.Update(defValue);
  if (tamrixcore::ScenePtr scene = render::GetDefaultScene()) engine::Update(scene, def);
}

void tavia_test::DriveBody(double def) {
  runtime::Runtime& rt = Runtime();
  detection_sources::videodecet& input = rt.Get<detection_sources::videodecet>();
  input.Update(def);
  const tamrixcore::PixelStreamPtr frame = input.Source().GetVideoFrameRGB();
  const std::optional<posepipeline::PoseEstimate> estimate =
      rt.Get<posepipeline::vnectdection>().Estimate(frame);
  // Leaving here keeps lastRoot, retargeted and firstFrame unchanged, so the next usable frame
  // continues from the last solved root. It also guarantees that the fixed 14-joint loop below
  // stays in range.
  if (!estimate || estimate->pose3d.size() < kPoseJoints) return;
  detection_sources::NumberList flat;
  // Interleaves the points: (3, 4) and (5, 6) become 3, 4, 5, 6.
  for (const maths::vector2& p : estimate->pose2d) {
    flat.push_back(p.x);
    flat.push_back(p.y);
  }
  input.Source().SetBodyPoints(flat);

  // The root, millimetres.
  std::vector<Eigen::Vector2d> pose2d;
  for (const maths::vector2& p : estimate->pose2d) pose2d.emplace_back(p.x, p.y);
  // The previous solution is this solve's starting root. lastRoot stays in the solver's own axes;
  // the flipped and shifted rootOffset must not be fed back in its place.
  rootEstimate.SetRootPose(lastRoot);
  // Takes the estimate as it came, in millimetres and unflipped, unlike the converted pose3d made
  // below.
  rootEstimate.SetPose3D(EigenPose(estimate->pose3d));
  rootEstimate.SetPose2D(std::move(pose2d));
  lastRoot = rootEstimate.Minimize();
  rootOffset = RootOffset(lastRoot);
  const maths::vector3 offset(static_cast<float>(rootOffset.x()), static_cast<float>(rootOffset.y()),
                              static_cast<float>(rootOffset.z()));

  // Joints 1 to 14 in metres, y and z negated; a 15th is dropped.
  std::vector<maths::vector3> pose3d;
  // A joint at (250, -1400, 90) becomes (0.25, 1.4, -0.09).
  for (std::size_t i = 0; i < kPoseJoints; ++i) {
    const maths::vector3& p = estimate->pose3d[i];
    pose3d.emplace_back(p.x / 1000.0f, -p.y / 1000.0f, -p.z / 1000.0f);
  }
  rt.Get<posepipeline::debugske>().Draw(pose3d);
  rt.Get<posepipeline::debug2d>().Draw(estimate->pose2d);

  std::vector<maths::vector3> current;
  // The fitted skeleton takes this frame's pose first, so the pose read back already reflects it.
  // Without a fitting, current stays empty.
  if (fitting) {
    fitting->UpdateSkeleton(pose3d, offset);
    current = fitting->GetCurrentPose();
  }
  // Collision terms are handed over only when penetration and target are both present.
  if (const std::optional<posepipeline::CollisionTerms> terms =
          rt.Get<posepipeline::collisionhandler>().CaculatePD(pose3d);
      terms && terms->penetration && terms->target)
    retarget.SetupCollision(*terms->penetration, *terms->target);
  // The second pose is the fitted skeleton's; if that is absent or has fewer than 14 joints, the
  // measured pose stands in for it, so the solver gets two full poses.
  retarget.SetupInitPose(EigenPose(pose3d),
                         current.size() >= kPoseJoints ? EigenPose(current) : EigenPose(pose3d));
  retarget.CaculateWeightFromLink();
  retarget.SetupBoneData();
  // Comes last, once the poses, link weights and bone data for this frame are set.
  const optimization::Pose3 solved = retarget.Minimize();
  retargeted.clear();
  // Bounded by the solver's result as well, so a shorter solution yields a shorter retargeted list
  // instead of a read past its end.
  for (std::size_t i = 0; i < kPoseJoints && i < solved.size(); ++i)
    retargeted.emplace_back(static_cast<float>(solved[i].x()), static_cast<float>(solved[i].y()),
                            static_cast<float>(solved[i].z()));

  halvine3d::halvine3D& facade = rt.Get<halvine3d::halvine3D>();
  const value::Value defValue = value::Value::number(def);
  const value::Value offsetValue = Vector3Value(rootOffset);
  facade.UpdatePose(defValue, PointsValue(retargeted), offsetValue, value::Value());
  facade.UpdateIK(offsetValue, value::Value(), NumbersValue(estimate->scores));
  // True until the first frame with a usable pose, not merely the first SyncUpdate, because the
  // early return above skips this block. The leg and shoulder capsules have their motion cleared
  // once that first pose has been passed to the facade; motionClears counts how often this
  // happens.
  if (firstFrame) {
    for (int i : {kLeftLeg, kRightLeg, kShoulder})
      if (capsules[static_cast<std::size_t>(i)].body)
        capsules[static_cast<std::size_t>(i)].body->CleanMotion();
    ++motionClears;
    firstFrame = false;
  }
}

}  // namespace glimmora::avatar::entries
