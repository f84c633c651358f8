/*
 * Finds a head's distance from one ratio: the eye distance the model shows one unit in front of
 * the camera over the eye distance seen on the screen. Update clears the list and takes one entry
 * per face from Estimate, whose failing checks each leave a reason for the log. Estimate keeps
 * nothing between calls, so a result depends only on the face record and the camera passed in.
 */
#include "detection/pose/head_posture.h"

#include <cmath>

#include "detection/pose/landmark_pixels.h"
#include "maths/yaw_pitch_roll.h"

namespace glimmora::detection {
namespace {

// The model eye pair and the nose tip's offset from the head's origin, in metres.
constexpr maths::vector3 kLeftEye{-0.03048f, 0.04651f, -0.0267f};
// Mirrors the left eye, which puts the pair 0.06096 m apart; a wider pair would place faces
// farther away.
constexpr maths::vector3 kRightEye{0.03048f, 0.04651f, -0.0267f};
constexpr maths::vector3 kNoseOffset{0.0f, 0.02159f, 0.06191f};
// Eyes closer than this on the screen (relative units) give no distance.
constexpr float kMinEyeDistance = 1e-6f;

// Where a model point, turned with the head and put one unit in front of the camera, is seen.
std::optional<maths::vector2> SeenAtUnitDistance(const maths::Matrix44& viewProj, const maths::Quaternion& q,
                                                 const maths::vector3& point) {
  // The turn comes before the shift, so the head rotates about its own origin and not about the
  // camera.
  const maths::vector4 clip =
      viewProj * (maths::vector4(q * point, 1.0f) + maths::vector4(0.0f, 0.0f, -1.0f, 0.0f));
  // Written as a negated comparison so that a NaN w is refused along with one too close to zero to
  // divide by.
  if (!(std::abs(clip.w) > 1e-12f)) return std::nullopt;
  return maths::vector2(clip) / clip.w;
}

bool IsFinite(const maths::vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(const maths::vector2& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

void headposture::Initialize(const CameraView*) {
  postures_.clear();
}

void headposture::Update(const FaceList& faces, const CameraView* maincamera) {
  postures_.clear();
  for (size_t i = 0; i < faces.size(); ++i) {
    // Stands for the case where Estimate is not called at all; when Estimate fails it replaces
    // this text.
    std::string reason = "no main camera";
    postures_.push_back(maincamera ? Estimate(faces[i].get(), *maincamera, reason) : std::nullopt);
    if (!postures_.back()) LogNoPosture("headposture", i, reason);
  }
}

std::optional<Posture> headposture::Estimate(const faceinfo* face, const CameraView& camera,
                                             std::string& reason) {
  if (!face || !face->picthrollyaw) {
    reason = face ? "the face has no head angles" : "no face record";
    return std::nullopt;
  }
  const auto leftEye = face->GetKeypoint(74), rightEye = face->GetKeypoint(77), nose = face->GetKeypoint(46);
  if (!leftEye || !rightEye || !nose) {
    reason = "the face has no landmarks 46, 74 and 77 (it has " + std::to_string(face->Keypoint.size()) + ")";
    return std::nullopt;
  }
  const maths::vector3& angles = *face->picthrollyaw;  // pitch, roll, yaw in degrees
  if (!IsFinite(angles) || !IsFinite(*leftEye) || !IsFinite(*rightEye) || !IsFinite(*nose)) {
    reason = "the landmarks 46, 74 and 77 or the angles are not finite";
    return std::nullopt;
  }
  // The record holds pitch, roll and yaw as x, y and z, hence the order z, x, y here; only the yaw
  // changes sign.
  const maths::Quaternion q =
      maths::YawPitchRoll(static_cast<float>(-Radians(angles.z)), static_cast<float>(Radians(angles.x)),
                          static_cast<float>(Radians(angles.y)));
  const float observed = glm::distance(*leftEye, *rightEye);
  const maths::Matrix44 viewProj = camera.GetViewProj();
  const auto modelLeft = SeenAtUnitDistance(viewProj, q, kLeftEye);
  const auto modelRight = SeenAtUnitDistance(viewProj, q, kRightEye);
  // `observed` is the divisor of the distance below, so eyes that coincide must stop here.
  if (!(observed > kMinEyeDistance) || !modelLeft || !modelRight) {
    reason = "the eyes (landmarks 74 and 77) give no distance";
    return std::nullopt;
  }
  const float model = glm::distance(*modelLeft, *modelRight);
  const CameraRay ray = camera.PickRay(*nose);
  // If the model eyes are 0.2 apart and the observed ones 0.1, the factor is 2 and the nose lies
  // two units along the ray. The nose offset is turned with the head before it is subtracted,
  // which leaves the head's origin.
  Posture posture{ray.origin + ray.direction * (model / observed) - q * kNoseOffset, q};
  // Landmarks and angles were checked above; this catches what the camera's matrix or ray brings
  // in.
  if (!IsFinite(posture.position)) {
    reason = "the camera gives no finite position";
    return std::nullopt;
  }
  return posture;
}

}  // namespace glimmora::detection
