/*
 * Collects one frame's tracker inputs for the first face. Gather runs in stages: it copies the
 * source's landmarks, passes those points with the frame to the iris and then the tongue detector,
 * and last reads the face's rotation and the host's visibilities. A stage that falls short ends
 * the call with false, and the stages before it may by then have overwritten the shared record, so
 * Inputs() describes one single frame only after Gather has answered true.
 */
#include "avatar/heads/face_inputs.h"

#include "detection_sources/base_video_detect.h"
#include "platform/host/dovrapp.h"

namespace glimmora::avatar::heads {
namespace {

constexpr std::size_t kIrisPoints = 40;
constexpr std::size_t kLeftIris = 19, kRightIris = 39;            // the 20th and 40th points
constexpr std::size_t kLeftFallback = 104, kRightFallback = 105;  // the 105th and 106th landmarks

bool IsOrigin(const maths::vector2& p) {
  return p.x == 0.0f && p.y == 0.0f;
}

}  // namespace

FaceInputGatherer::FaceInputGatherer() {
  keyPoints_.emplace().reserve(kLandmarks);
  inputs_.landmarks.reserve(2 * kLandmarks);
}

bool FaceInputGatherer::Gather(detection_sources::basevideodetect& source, const detection::FaceList& faces,
                               const tamrixcore::PixelStreamPtr& frame,
                               mlservice::MachinelearningService& iris,
                               mlservice::MachinelearningService& tongue, host::BridgeModule& bridge) {
  if (faces.empty() || !faces.front()) return false;
  const std::optional<detection_sources::PixelPoints> points = source.GetPixelFacekeypointArray();
  if (!points || points->size() < kLandmarks) return false;
  mlservice::Points& keyPoints = *keyPoints_;
  // The size test above makes this range valid: a source with more than 106 points is cut to the
  // first 106.
  keyPoints.assign(points->begin(), points->begin() + kLandmarks);
  inputs_.landmarks.clear();
  for (const maths::vector2& p : keyPoints) {
    inputs_.landmarks.push_back(p.x);
    inputs_.landmarks.push_back(p.y);
  }
  const mlservice::RunAnswer eyes = iris.Run(keyPoints_, frame);
  if (!eyes.array || eyes.array->size() < kIrisPoints) return false;
  inputs_.leftEye = (*eyes.array)[kLeftIris];
  inputs_.rightEye = (*eyes.array)[kRightIris];
  if (IsOrigin(inputs_.leftEye)) inputs_.leftEye = keyPoints[kLeftFallback];
  if (IsOrigin(inputs_.rightEye)) inputs_.rightEye = keyPoints[kRightFallback];
  const mlservice::RunAnswer tongueOut = tongue.Run(keyPoints_, frame);
  if (!tongueOut.array || tongueOut.array->empty()) return false;
  inputs_.tongue = tongueOut.array->front().x;

  const std::optional<maths::vector3>& angles = faces.front()->GetRotation();
  if (!angles) return false;
  // Swaps the last two angles: a rotation of (10, 5, 30) is stored as (10, 30, 5).
  inputs_.euler = maths::vector3(angles->x, angles->z, angles->y);
  host::AI* ai = bridge.RequireAI();
  // Cleared first, so a host without this operation, or with no answer, leaves the list empty
  // instead of keeping the last frame's values.
  inputs_.visibility.clear();
  if (ai && ai->Offers(host::AIOperation::GetFaceVisibility))
    if (std::optional<host::Numbers> visibility = ai->GetFaceVisibility())
      inputs_.visibility.assign(visibility->begin(), visibility->end());
  return true;
}

}  // namespace glimmora::avatar::heads
