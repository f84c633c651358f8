#pragma once
// The pose values the pose test entries hand on: to the avatar facade (a vector, a list of points, as
// script values) and to the retargeting (points as Eigen vectors).
#include <vector>

#include <Eigen/Core>

#include "maths/maths.h"
#include "platform/optimization/laplacian_retarget.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::avatar::entries {

inline value::Value Vector3Value(const Eigen::Vector3d& v) {
  return value::Value(
      maths::vector3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())));
}

inline value::Value PointsValue(const std::vector<maths::vector3>& points) {
  value::TablePtr list = value::Table::Make();
  for (const maths::vector3& p : points) list->push(value::Value(p));
  return value::Value(list);
}

inline optimization::Pose3 EigenPose(const std::vector<maths::vector3>& points) {
  optimization::Pose3 out;
  for (const maths::vector3& p : points) out.emplace_back(p.x, p.y, p.z);
  return out;
}

}  // namespace glimmora::avatar::entries
