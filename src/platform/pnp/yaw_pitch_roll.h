#pragma once
// The rotation of a head from its angles, in radians: roll about z first, then pitch about x, then
// yaw about y (q = yaw * pitch * roll). The maths module's YawPitchRoll is the same rotation on glm.
#include <Eigen/Geometry>

namespace glimmora::pnp {

inline Eigen::Quaterniond YawPitchRoll(double yaw, double pitch, double roll) {
  return Eigen::Quaterniond(Eigen::AngleAxisd(yaw, Eigen::Vector3d::UnitY()) *
                            Eigen::AngleAxisd(pitch, Eigen::Vector3d::UnitX()) *
                            Eigen::AngleAxisd(roll, Eigen::Vector3d::UnitZ()));
}

}  // namespace glimmora::pnp
