/*
 * Lifts faces on a quad that shows the camera picture, enlarging the eyes and drawing the contour
 * towards the nose. InitializeQuad numbers the slots, loads the material and takes the aspect;
 * after that OnNewFrame, run through the callback, sends each frame's face data to the material
 * and moves the landmarks in the face records by the same radii. Slots are written by name through
 * Write, so initialization has to come first. The micro-shaping quad shares only the setup here.
 */
#include "facelift/quad_face_lift.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/logging.h"
#include "facelift/pfacelifting_micro_shaping.h"
#include "facelift/single_pass_lift.h"
#include "maths/vector_arrays.h"
#include "value/function.h"

namespace glimmora::facelift {
namespace {

constexpr std::size_t kMaxFaces = 3;
constexpr float kEyeRatio = 0.5f;
constexpr float kEyeRadiusFactor = 2.5f;
constexpr std::size_t kLeftEyeCentre = 74, kRightEyeCentre = 77;  // positions 75 and 78
constexpr std::size_t kLeftEyeEdge = 73, kRightEyeEdge = 76;      // positions 74 and 77
constexpr std::size_t kNoseTip = 46;                              // position 47
// The eye centres 74 and 77 are left out: the other points are moved relative to them, so they
// have to hold still during the loop.
constexpr std::array<std::size_t, 16> kEyePoints{52, 53, 54, 55, 56, 57, 58, 59,
                                                 60, 61, 62, 63, 72, 73, 75, 76};

// Vertical differences are scaled by height / width so that both directions count in the same
// unit. At aspect 0.5625 an offset of (0.3, 0.4) measures hypot(0.3, 0.225) = 0.375.
float ScaledDistance(const Point& a, const Point& b, float aspect_ratio) {
  return std::hypot(a.x - b.x, (a.y - b.y) * aspect_ratio);
}

value::Value Scalar(double v) {
  return value::Value(maths::vector1{static_cast<float>(v)});
}

}  // namespace

// Zero-based landmarks, 11 from one side of the contour and then 11 from the other in mirrored
// order: 5 pairs with 27, 15 with 17, and the middle one, 16, is left out. OnNewFrame splits the
// list at 11, so the halves have to keep their length.
const std::array<std::size_t, 22> QuadFaceLift::contourIdx{5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                           27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17};

float QuadFaceLift::GetVector2dLength(const maths::vector2& v) {
  return single_pass::GetVector2dLength(v);
}
// A plain length in landmark coordinates; the aspect is not applied here, unlike in
// ScaledDistance.
float QuadFaceLift::GetDistance(const Point& a, const Point& b) {
  return GetVector2dLength(a - b);
}
Point QuadFaceLift::arrayToVec2(const Point& p) {
  return {p.x, p.y};
}

Point& QuadFaceLift::UpdateEyesKeypoints(Point& p, const Point& c, float R) const {
  // Points on or outside the lens stay put. This also catches a radius of 0, which therefore never
  // reaches the formula.
  if (ScaledDistance(p, c, aspect_ratio_) >= R) return p;
  p = single_pass::_UpdateEyesKeypoints(p, c, R, kEyeRatio, aspect_ratio_);
  return p;
}

Point& QuadFaceLift::UpdateFaceKeypoints(Point& p, const Point& src, const Point& dst, float R,
                                         float delta) const {
  if (ScaledDistance(p, src, aspect_ratio_) >= R) return p;
  p = single_pass::_UpdateFaceKeypoints(p, src, dst, R, delta, aspect_ratio_);
  return p;
}

void QuadFaceLift::InitializeQuad(std::span<const std::string_view> slots, std::string_view material) {
  // Emptied first, so a second initialization does not leave old numbers that SlotOf would find
  // before the new ones.
  slots_.clear();
  for (std::string_view slot : slots)
    slots_.emplace_back(slot, services_.newSlot ? services_.newSlot(slot) : 0);
  if (!CreateResource(std::string(material), /*flip=*/false))
    core::ERROR("facelift: the quad's material " + std::string(material) + " does not load");
  SetShow(true);
  SetCull(false);
  if (services_.filePrev) services_.filePrev(render::FiledObject(GetNode()));
  resolution_ = services_.frames.resolution ? services_.frames.resolution() : maths::vector2(0.0f);
  // Without a known width the aspect is 1, which leaves distances unscaled.
  aspect_ratio_ = resolution_.x > 0.0f ? resolution_.y / resolution_.x : 1.0f;
  Write("UNIFORM_RATIOASPECT", Scalar(aspect_ratio_));
  // Level 0 means no lift, so a level has to be set after initialization to have an effect.
  level_ = 0.0;
}

int QuadFaceLift::SlotOf(std::string_view name) const {
  for (const auto& [slot, number] : slots_)
    if (slot == name) return number;
  return -1;
}

void QuadFaceLift::Write(std::string_view slot, const value::Value& value) {
  // A name that InitializeQuad was not given has number -1 and the write is dropped silently.
  if (const int number = SlotOf(slot); number >= 0) SetParameter(number, value);
}

void facelifting::Initialize() {
  InitializeQuad(kSlots, kQuadLiftMaterial);
}

value::FunctionPtr facelifting::NewframeCallback() {
  // The function holds a bare pointer to this object, so it must not be called once the object is
  // gone. Each call of NewframeCallback makes a new function and replaces the one kept in the
  // member.
  newframecallback_ = value::MakeFunction("facelifting:NewframeCallback", [this](const value::Values&) {
    OnNewFrame();
    return value::Values{};
  });
  return newframecallback_;
}

void facelifting::OnNewFrame() {
  if (services_.cameraTexture)
    if (tamrixcore::TexturePtr texture = services_.cameraTexture())
      Write("TEXTURE_DIFFUSE", value::Value(texture));  // none yet: the quad keeps its last one
  const double level = this->level();
  // The eye factor e grows in line with the level and the contour factor c with its square root:
  // level 0.8 gives e = 1.176 and c = 0.4. The max keeps a negative level from giving a NaN root.
  const auto e = static_cast<float>(1.0 + level * 0.22);
  const auto c = static_cast<float>(std::sqrt(std::max(0.0, level * 0.2)));
  const detection::FaceList none;
  const detection::FaceList& faces = services_.frames.faces ? services_.frames.faces() : none;
  // At level 0 no face is taken, yet the writes at the end still run, so a zero count and empty
  // lists replace those of the last frame.
  const std::size_t n = level == 0.0 ? 0 : std::min(kMaxFaces, faces.size());
  maths::vector2array leftEye, rightEye, radius, leftPts, rightPts, nose;
  int lifted = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (!faces[k] || faces[k]->Keypoint.size() < kLandmarkCount) {
      core::ERROR("facelifting: face " + std::to_string(k + 1) + " has no full landmark list; not lifted");
      // A skipped face adds nothing to any list, so the lists stay packed and agree with the count
      // in lifted.
      continue;
    }
    // A reference into the shared record: the moves below are seen by later users of the
    // landmarks, and a second pass over the same record would move them again.
    LandmarkList& P = faces[k]->Keypoint;
    const float r1 = GetDistance(P[kLeftEyeCentre], P[kLeftEyeEdge]);
    const float r2 = GetDistance(P[kRightEyeCentre], P[kRightEyeEdge]);
    // An eye radius of 0.02 at level 1 gives 0.02 x 1.22 x 2.5 = 0.061.
    const float R1 = r1 * e * kEyeRadiusFactor, R2 = r2 * e * kEyeRadiusFactor;
    // The lists for the material are filled before any landmark moves, so they hold the positions
    // in the unlifted picture.
    leftEye.PushBack(P[kLeftEyeCentre]);
    rightEye.PushBack(P[kRightEyeCentre]);
    radius.PushBack({R1, R2});
    for (std::size_t i = 0; i < 11; ++i) leftPts.PushBack(P[contourIdx[i]]);
    for (std::size_t i = 11; i < contourIdx.size(); ++i) rightPts.PushBack(P[contourIdx[i]]);
    nose.PushBack(P[kNoseTip]);
    for (std::size_t i : kEyePoints) {
      UpdateEyesKeypoints(P[i], P[kLeftEyeCentre], R1);
      UpdateEyesKeypoints(P[i], P[kRightEyeCentre], R2);
    }
    for (std::size_t i : contourIdx) {
      // Each contour point is the centre of its own lens, sized by its distance to the nose tip. A
      // distance of 0.5 with c = 0.4 gives k1 = 0.2, radius 0.144 and delta 0.008; with c = 0 the
      // radius is 0 and the point stays.
      const float k1 = GetDistance(P[i], P[kNoseTip]) * c;
      // A copy, because P[i] itself is overwritten by the call.
      const Point src = P[i];
      UpdateFaceKeypoints(P[i], src, P[kNoseTip], 0.72f * k1, 0.04f * k1);
    }
    ++lifted;
  }
  Write("UNIFORM_FACESNUM", Scalar(lifted));
  Write("UNIFORM_LEFT_EYE", value::Value(leftEye));
  Write("UNIFORM_RIGHT_EYE", value::Value(rightEye));
  Write("UNIFORM_RADIUS", value::Value(radius));
  Write("UNIFORM_COEF", Scalar(c));
  Write("UNIFORM_LEFT_PTS", value::Value(leftPts));
  Write("UNIFORM_RIGHT_PTS", value::Value(rightPts));
  Write("UNIFORM_NOSE", value::Value(nose));
}

// Puts the material that pfaceliftingMicroShaping uses for its grid on a quad, with the same setup
// as facelifting.
void faceliftingMicroShaping::Initialize() {
  InitializeQuad(kSlots, kMicroShapingMaterial);
}

}  // namespace glimmora::facelift
