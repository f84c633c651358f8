/*
 * Runs a face warp from a per-frame callback. Initialize puts a post effect on the camera and
 * builds an empty state, the setters fill a table of strengths, and OnNewFrame reads that table
 * for up to three faces. For each face the landmark groups are collected first and the landmarks
 * moved after, since both start from the same unmoved positions. The groups then go out as
 * uniforms in one batch. Strengths have to be set after Initialize, which replaces the table they
 * live in.
 */
#include "facelift/micro_shaping_lift.h"

#include <algorithm>
#include <string>

#include "core/helpers/table_ops.h"
#include "core/logging.h"
#include "facelift/frame_callback.h"
#include "facelift/pfacelifting_micro_shaping.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/point_node.h"
#include "render/nodes/post_effect.h"
#include "value/function.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::facelift {
namespace {

constexpr std::size_t kMaxFaces = 3;
// Sizes the overlay and also the slice ShapeFace takes from the moved list, which must be at least
// this long.
constexpr int kOverlayPoints = 106;

// The parameters registered on the post effect, in this order; the last two are ours.
constexpr const char* kRegistered[] = {
    "UNIFORM_RATIOASPECT", "UNIFORM_FACESNUM",       "UNIFORM_LEFT_EYES",     "UNIFORM_RIGHT_EYES",
    "UNIFORM_FACECOEF",    "UNIFORM_EYE_LARGE",      "UNIFORM_FACE_NARROW",   "UNIFORM_CHIN_LENG",
    "UNIFORM_NOSE_NARROW", "UNIFORM_NOSE_LENG",      "UNIFORM_CANTHUS_OPEN",  "UNIFORM_CANTHUS_ANGLE",
    "UNIFORM_EYE_DIS",     "UNIFORM_MOUTH",          "UNIFORM_MACINTOSH",     "UNIFORM_LINE_HAIR",
    "UNIFORM_NOSE_HUMP",   "UNIFORM_NOSE_HUMP_RATE", "UNIFORM_PHILTRUM_LENG", "UNIFORM_CHINCOEF",
    "UNIFORM_LEFT_PTS",    "UNIFORM_RIGHT_PTS",      "UNIFORM_FOREHEAD",      "UNIFORM_NOSE",
    "UNIFORM_MOUSE",       "UNIFORM_CHIN",           "UNIFORM_FACES_BOX",     kFacesRateSlot,
    kMicroKeysSlot};

value::Value Scalar(double v) {
  return value::Value(maths::vector1{static_cast<float>(v)});
}
value::Value Pair(double v) {
  return value::Value(maths::vector2(static_cast<float>(v)));
}

// Negative levels count as 0, so the root stays real. Level 1 gives sqrt(0.01) x 0.48 = 0.048 and
// level 100 gives 0.48.
double Root(double level) {
  return std::sqrt(std::max(0.0, level) * 0.05 * 0.2) * 0.48;
}

}  // namespace

faceliftMicroShaping::faceliftMicroShaping(LiftServices services)
    : services_(std::move(services)), parameters_(kMicroShapingMaterial, kRegistered) {}

faceliftMicroShaping::~faceliftMicroShaping() = default;

void faceliftMicroShaping::Initialize(std::shared_ptr<render::CameraNode> camera) {
  // A later Initialize starts over; an effect of an earlier one does not stay on its camera.
  if (camera_ && post()) camera_->DeletePostEffect(*post());
  // The deletion above needs both the old effect, which post() reads from parameters_, and the old
  // camera, so the two are replaced only now.
  parameters_.Reset(nullptr);
  camera_ = std::move(camera);
  resolution_ = services_.frames.resolution ? services_.frames.resolution() : maths::vector2(0.0f);
  // Height over width: 1080 by 1920 gives about 1.78. A width of 0, as when no resolution source
  // is set, gives 1 and avoids the division.
  aspect_ratio_ = resolution_.x > 0.0f ? resolution_.y / resolution_.x : 1.0f;
  const value::Value names(micro_shaping::EnumTableThinFace());
  // Both tables are replaced on a restart, so levels set before it have to be set again.
  tableTF_ = core::CreatEnumTable(names);
  coefTable_ = core::CreatCoefTable(names);
  rate_ = 1.0f;
  nosehumpRate_ = 0.0f;
  if (!camera_) {
    core::ERROR("faceliftMicroShaping: Initialize without the FaceLift layer's camera");
  } else if (std::shared_ptr<render::PostEffect> effect = camera_->CreatePostEffect();
             effect && effect->CreateResource(std::string(kPfaceliftingMicroShapingScript))) {
    parameters_.Reset(std::move(effect));
    RegisterParameters();
  } else {
    core::ERROR("faceliftMicroShaping: the post effect " + std::string(kPfaceliftingMicroShapingScript) +
                " does not load");
    // An effect that was created but whose script failed to load would otherwise stay on the
    // camera with nothing here holding it.
    if (effect) camera_->DeletePostEffect(*effect);
  }
  if (services_.newSlot) services_.newSlot("POINT_COLOR");
  // The overlay of an earlier start is reused: one overlay per driver.
  if (!pointrender_) {
    pointrender_ = std::make_shared<render::PointNode>();
    pointrender_->CreateResource(kOverlayPoints, maths::Color{0.0f, 1.0f, 0.0f, 1.0f},
                                 std::string(kPointRenderMaterial));
    if (services_.fileAfter) services_.fileAfter(pointrender_);
  }
  pointrender_->SetShow(false);
}

// Called at Initialize and again on each frame; the aspect ratio is sent only when Register
// reports true.
void faceliftMicroShaping::RegisterParameters() {
  if (parameters_.Register()) Send("UNIFORM_RATIOASPECT", Scalar(aspect_ratio_));
}

// The effect is deleted while post() and camera_ still hold it. With camera_ null, OnNewFrame
// returns at once, so the callback may go on firing after this.
void faceliftMicroShaping::Release() {
  if (camera_ && post()) camera_->DeletePostEffect(*post());
  parameters_.Reset(nullptr);
  camera_.reset();
  // The overlay goes off with the warp; the next Initialize reuses it.
  if (pointrender_) pointrender_->SetShow(false);
}

// The callback holds a plain pointer to this driver, so it must not run once the driver is
// destroyed.
value::FunctionPtr faceliftMicroShaping::NewframeCallback() {
  return KeptFrameCallback(newframecallback_, "faceliftMicroShaping:NewframeCallback",
                           [this] { OnNewFrame(); });
}

// Stores the level already divided for its type: type 2 at 150 is kept as 0.5. A type outside 1 to
// 14 is stored as given, but Coefficients() does not read it.
void faceliftMicroShaping::setWarpLevel(std::int64_t thinType, double coef) {
  if (!coefTable_) {
    core::ERROR("faceliftMicroShaping: setWarpLevel before Initialize");
    return;
  }
  coefTable_->rawset(thinType, value::Value::number(micro_shaping::StoredCoefficient(thinType, coef)));
}

// Shares the entry of type 2 with setWarpLevel, so the later of the two calls wins.
void faceliftMicroShaping::setEyeParam(double coefeye) {
  setWarpLevel(2, coefeye);
}
void faceliftMicroShaping::setFaceParam(double coefface) {
  facecoef_ = Root(coefface);
}
void faceliftMicroShaping::setChinParam(double coefchin) {
  chincoef_ = Root(coefchin);
}

// Switches the picture's pass alone; OnNewFrame does not look at this state and goes on moving
// landmarks.
void faceliftMicroShaping::Enable() {
  if (post()) post()->Enable();
}
void faceliftMicroShaping::Disable() {
  if (post()) post()->Disable();
}

// A missing table or an entry that is not a number reads as 0, which fails the test of every
// landmark rule.
double faceliftMicroShaping::coefficient(std::int64_t thinType) const {
  if (!coefTable_) return 0.0;
  return coefTable_->rawget(thinType).asNumber().value_or(0.0);
}

micro_shaping::Coefficients faceliftMicroShaping::Coefficients() const {
  micro_shaping::Coefficients c;
  for (std::size_t type = 1; type < c.c.size(); ++type)
    c.c[type] = coefficient(static_cast<std::int64_t>(type));
  return c;
}

void faceliftMicroShaping::OnNewFrame() {
  // A released driver (or one never started) reshapes nothing and leaves its overlay hidden.
  if (!camera_) return;
  RegisterParameters();
  const detection::FaceList none;
  const detection::FaceList& faces = services_.frames.faces ? services_.frames.faces() : none;
  const std::size_t n = std::min(kMaxFaces, faces.size());
  micro_shaping::FrameGroups groups;
  for (std::size_t k = 0; k < n; ++k) {
    // A skipped face still uses up one of the three places: if the first of four faces is
    // incomplete, the fourth is not taken in its stead.
    if (!faces[k] || faces[k]->Keypoint.size() < kLandmarkCount) {
      core::ERROR("faceliftMicroShaping: face " + std::to_string(k + 1) +
                  " has no full landmark list; not reshaped");
      continue;
    }
    ShapeFace(*faces[k], groups);
  }
  Send("UNIFORM_FACESNUM", Scalar(groups.faces));
  if (groups.faces > 0) SendParameters(groups);  // else every other value keeps its last one
}

void faceliftMicroShaping::ShapeFace(detection::faceinfo& face, micro_shaping::FrameGroups& groups) {
  // A face without a rotation counts as frontal: yaw 0 gives the full rate 1, where yaw 20 would
  // give 0.5.
  const float yaw = face.GetRotation() ? face.GetRotation()->z : 0.0f;
  rate_ = micro_shaping::RateOf(yaw);
  nosehumpRate_ = yaw;
  core::LOG("self.nosehumpRate" + std::string(37, '-') + std::string(14, ' ') +
            value::ToText(value::Value::number(yaw)));
  const micro_shaping::Coefficients c = Coefficients();
  groups.Append(face.Keypoint, aspect_ratio_, c, rate_, yaw);
  // The rules work on a copy, so the face record changes once, with the finished positions, and
  // the groups above keep the unmoved ones.
  LandmarkList keypoints = face.Keypoint;
  micro_shaping::Rules(keypoints, aspect_ratio_)._getWarpedKeyPoints(c);
  face.UpdateKeypoints(keypoints);
  if (pointrender_) {
    pointrender_->SetShow(true);
    pointrender_->Update(std::vector<maths::vector2>(keypoints.begin(), keypoints.begin() + kOverlayPoints));
  }
}

void faceliftMicroShaping::SendParameters(const micro_shaping::FrameGroups& groups) const {
  Send("UNIFORM_LEFT_EYES", value::Value(groups.leftEyes));
  Send("UNIFORM_RIGHT_EYES", value::Value(groups.rightEyes));
  Send("UNIFORM_MOUSE", value::Value(groups.mouse));
  Send("UNIFORM_LEFT_PTS", value::Value(groups.leftPts));
  Send("UNIFORM_RIGHT_PTS", value::Value(groups.rightPts));
  Send("UNIFORM_NOSE", value::Value(groups.nose));
  Send("UNIFORM_CHIN", value::Value(groups.chin));
  Send("UNIFORM_FOREHEAD", value::Value(groups.forehead));
  Send("UNIFORM_FACES_BOX", value::Value(groups.facesBox));
  Send(kFacesRateSlot, value::Value(groups.facesRate));
  Send(kMicroKeysSlot, value::Value(groups.keys));
  const micro_shaping::Coefficients c = Coefficients();
  // The last face's rate and yaw, as the material's coefficients have them; ours hold every face's.
  Send("UNIFORM_FACECOEF", Pair(c[1] * rate_));
  // Types 1 and 3 alone fade as the head turns; the other strengths go out unscaled. At yaw 20 a
  // type 1 strength of 0.4 is sent as 0.2, while an eye strength of 0.4 stays 0.4.
  Send("UNIFORM_EYE_LARGE", Pair(c[2]));
  Send("UNIFORM_FACE_NARROW", Pair(c[3] * rate_));
  Send("UNIFORM_CANTHUS_OPEN", Pair(c[7]));
  Send("UNIFORM_CANTHUS_ANGLE", Pair(c[8]));
  Send("UNIFORM_CHIN_LENG", Scalar(c[4]));
  Send("UNIFORM_NOSE_NARROW", Scalar(c[5]));
  Send("UNIFORM_NOSE_LENG", Scalar(c[6]));
  Send("UNIFORM_EYE_DIS", Scalar(c[9]));
  Send("UNIFORM_MOUTH", Scalar(c[10]));
  // Types 11, 12 and 14 have no landmark rule, so these uniforms are their whole effect.
  Send("UNIFORM_LINE_HAIR", Scalar(c[11]));
  Send("UNIFORM_NOSE_HUMP", Scalar(c[12]));
  Send("UNIFORM_PHILTRUM_LENG", Scalar(c[13]));
  Send("UNIFORM_MACINTOSH", Scalar(c[14]));
  Send("UNIFORM_NOSE_HUMP_RATE", Scalar(nosehumpRate_));
}

}  // namespace glimmora::facelift
