#pragma once
// Face records made from a known head pose: what the estimators should find again.
#include <memory>

#include "detection/pose/posture.h"
#include "platform/pnp/pnp_types.h"

namespace glimmora::detection::testing {

struct HeadPose {
  double yawDeg, pitchDeg, rollDeg;  // the face's angles, as the detectors report them
  maths::vector3 position;           // metres, main-camera space
};

// The rotation the angles stand for: YawPitchRoll(-yaw, pitch, roll).
maths::Quaternion RotationOf(const HeadPose& pose);

// A face of 106 landmarks (and the angles) in a frame of the view's size: the six head-model points
// seen under the pose at their landmarks, the rest at the frame's centre.
std::shared_ptr<faceinfo> SolverFace(const HeadPose& pose, const FrameSize& view);

// A face for the ray-based estimator: eyes (landmarks 74, 77) and nose tip (46) of a head at the pose,
// seen by the camera.
std::shared_ptr<faceinfo> RayFace(const HeadPose& pose, const CameraView& camera, const FrameSize& frame);

// A face with `count` landmarks all at one pixel.
std::shared_ptr<faceinfo> FlatFace(const FrameSize& frame, size_t count, maths::vector2 pixel);

double AngleBetweenDeg(const maths::Quaternion& a, const maths::Quaternion& b);

}  // namespace glimmora::detection::testing
