#include "detection/face_mesh/bilinear_tracking.h"

#include <cmath>
#include <numbers>

#include "detection/face_mesh/face_mesh.h"
#include "detection/pose/head_model.h"

namespace glimmora::detection {

BilinearTracking::BilinearTracking() {
  solver_.SetModelPoints(HeadModelPoints(kHeadModelPoints.size()));
  for (const pnp::Point3& v : FaceMeshVertices())
    vertices_.insert(vertices_.end(),
                     {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())});
}

bool BilinearTracking::SetIntrinsicsOfFieldOfView(int width, int height, double fovYDegrees) {
  const double fy = (height / 2.0) / std::tan(fovYDegrees * std::numbers::pi / 360.0);
  return solver_.SetIntrinsic(fy, fy, width / 2.0, height / 2.0);
}

bool BilinearTracking::Init(int width, int height, bool perspective, const std::string& configuration,
                            const std::string& model, const std::string& global) {
  return Init(width, height, perspective, configuration, model, global, "");
}

bool BilinearTracking::Init(int width, int height, bool /*perspective*/, const std::string& configuration,
                            const std::string& model, const std::string& global,
                            const std::string& rigidPrior) {
  files_ = {configuration, model, global, rigidPrior};
  inited_ = width > 0 && height > 0 && SetIntrinsicsOfFieldOfView(width, height, 60.0);
  pose_.reset();
  return inited_;
}

void BilinearTracking::EnableDynamicUser(bool user, bool /*expression*/) {
  dynamicUser_ = user;
}

void BilinearTracking::Reset() {
  pose_.reset();
  ++resets_;
}

bool BilinearTracking::SetProjMat(int width, int height, const maths::Matrix44& projection) {
  // A perspective matrix has -1 in the w row of the z column and a positive scale on both axes.
  const bool perspective = projection[2][3] == -1.0f && projection[3][3] == 0.0f;
  if (!perspective || width <= 0 || height <= 0 || !(projection[0][0] > 0.0f) || !(projection[1][1] > 0.0f))
    return false;
  return solver_.SetIntrinsic(projection[0][0] * width / 2.0, projection[1][1] * height / 2.0, width / 2.0,
                              height / 2.0);
}

bool BilinearTracking::Track(bool /*useAdvanced*/, const maths::vector3& euler,
                             const std::vector<float>& landmarks, const std::vector<float>& visibility,
                             const maths::vector2& leftEye, const maths::vector2& rightEye, float tongue) {
  handed_ = {euler, leftEye, rightEye, tongue, visibility.size()};
  if (!inited_ || landmarks.size() < 212) return false;
  pnp::Points2 pixels;
  for (const HeadModelPoint& p : kHeadModelPoints) {
    const auto i = static_cast<std::size_t>(p.landmark) * 2;
    pixels.emplace_back(landmarks[i], landmarks[i + 1]);
  }
  if (!solver_.Estimates(pixels)) return false;
  pose_ = solver_.GetPose();
  ++tracks_;
  return pose_.has_value();
}

std::optional<maths::vector3> BilinearTracking::GetTranslation() const {
  if (!pose_) return std::nullopt;
  const pnp::Point3& t = pose_->position;
  return maths::vector3(static_cast<float>(t.x()), static_cast<float>(t.y()), static_cast<float>(t.z()));
}

std::optional<TrackedRotation> BilinearTracking::GetRotation() const {
  if (!pose_) return std::nullopt;
  const Eigen::Matrix3d r = pose_->rotation.toRotationMatrix();
  TrackedRotation rotation;
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) rotation.matrix[column][row] = static_cast<float>(r(row, column));
  return rotation;
}

std::optional<maths::Matrix44> BilinearTracking::GetModelMat() const {
  const std::optional<maths::vector3> translation = GetTranslation();
  const std::optional<TrackedRotation> rotation = GetRotation();
  if (!translation || !rotation) return std::nullopt;
  maths::Matrix44 model(rotation->matrix * GetScale());
  model[3] = maths::vector4(*translation, 1.0f);
  return model;
}

}  // namespace glimmora::detection
