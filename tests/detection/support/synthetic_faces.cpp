#include "detection/support/synthetic_faces.h"

#include <cmath>
#include <numbers>

#include "detection/pose/head_model.h"
#include "detection/pose/landmark_pixels.h"
#include "detection/pose/trans_posture.h"
#include "maths/yaw_pitch_roll.h"
#include "platform/pnp/camera_space.h"
#include "runtime/runtime.h"

namespace glimmora::detection::testing {

maths::Quaternion RotationOf(const HeadPose& pose) {
  return maths::YawPitchRoll(static_cast<float>(-Radians(pose.yawDeg)),
                             static_cast<float>(Radians(pose.pitchDeg)),
                             static_cast<float>(Radians(pose.rollDeg)));
}

std::shared_ptr<faceinfo> SolverFace(const HeadPose& pose, const FrameSize& view) {
  auto face = std::make_shared<faceinfo>(view, runtime::Current().Get<FaceFrameSize>());
  for (int i = 0; i < 106; ++i) face->PushKeypoint(view.x / 2, view.y / 2);
  const maths::Quaternion q = RotationOf(pose);
  pnp::CameraPose camera;
  camera.rotation = Eigen::Quaterniond(q.w, q.x, q.y, q.z);
  camera.position = Eigen::Vector3d(pose.position.x, pose.position.y, pose.position.z);
  for (const HeadModelPoint& m : kHeadModelPoints) {
    const auto pixel = pnp::ProjectModelPoint(ViewIntrinsics(view), camera, {m.x, m.y, m.z});
    face->PixelKeypoint[m.landmark] =
        maths::vector2(static_cast<float>(pixel->x()), static_cast<float>(pixel->y()));
    face->Keypoint[m.landmark] = ToRelative(face->PixelKeypoint[m.landmark], view);
  }
  face->PushRotation(static_cast<float>(pose.pitchDeg), static_cast<float>(pose.rollDeg),
                     static_cast<float>(pose.yawDeg));
  return face;
}

std::shared_ptr<faceinfo> RayFace(const HeadPose& pose, const CameraView& camera, const FrameSize& frame) {
  auto face = std::make_shared<faceinfo>(frame, runtime::Current().Get<FaceFrameSize>());
  for (int i = 0; i < 106; ++i) face->PushKeypoint(frame.x / 2, frame.y / 2);
  const maths::Quaternion q = RotationOf(pose);
  const auto seen = [&](const maths::vector3& headPoint) {
    const maths::vector4 clip = camera.GetViewProj() * maths::vector4(pose.position + q * headPoint, 1.0f);
    return maths::vector2(clip) / clip.w;
  };
  face->Keypoint[74] = seen({-0.03048f, 0.04651f, -0.0267f});
  face->Keypoint[77] = seen({0.03048f, 0.04651f, -0.0267f});
  face->Keypoint[46] = seen({0.0f, 0.02159f, 0.06191f});
  face->PushRotation(static_cast<float>(pose.pitchDeg), static_cast<float>(pose.rollDeg),
                     static_cast<float>(pose.yawDeg));
  return face;
}

std::shared_ptr<faceinfo> FlatFace(const FrameSize& frame, size_t count, maths::vector2 pixel) {
  auto face = std::make_shared<faceinfo>(frame, runtime::Current().Get<FaceFrameSize>());
  for (size_t i = 0; i < count; ++i) face->PushKeypoint(pixel.x, pixel.y);
  face->PushRotation(0.0f, 0.0f, 0.0f);
  return face;
}

double AngleBetweenDeg(const maths::Quaternion& a, const maths::Quaternion& b) {
  // The turn from a to b, in double: acos of a float dot product cannot resolve small angles.
  const Eigen::Quaterniond da(a.w, a.x, a.y, a.z), db(b.w, b.x, b.y, b.z);
  const Eigen::Quaterniond r = da.conjugate() * db;
  return 2.0 * std::atan2(r.vec().norm(), std::abs(r.w())) * 180.0 / std::numbers::pi;
}

}  // namespace glimmora::detection::testing
