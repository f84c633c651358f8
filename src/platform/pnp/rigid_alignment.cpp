/*
 * Centres both point sets on their means, takes the rotation from the SVD of their
 * cross-covariance, and derives the translation last because it depends on that rotation.
 */
#include "platform/pnp/rigid_alignment.h"

#include <Eigen/SVD>

namespace glimmora::pnp {
namespace {

Eigen::Vector3d Centroid(const Points3& points) {
  Eigen::Vector3d sum = Eigen::Vector3d::Zero();
  for (const Point3& p : points) sum += p;
  return sum / static_cast<double>(points.size());
}

}  // namespace

VisionPose AlignRigidly(const Points3& from, const Points3& to) {
  const Eigen::Vector3d fromCentre = Centroid(from);
  const Eigen::Vector3d toCentre = Centroid(to);
  Eigen::Matrix3d covariance = Eigen::Matrix3d::Zero();
  for (size_t i = 0; i < from.size(); ++i)
    covariance += (from[i] - fromCentre) * (to[i] - toCentre).transpose();
  const Eigen::JacobiSVD<Eigen::Matrix3d> svd(covariance, Eigen::ComputeFullU | Eigen::ComputeFullV);
  Eigen::Matrix3d v = svd.matrixV();
  Eigen::Matrix3d rotation = v * svd.matrixU().transpose();
  if (rotation.determinant() < 0.0) {  // a reflection fits better: turn it into the nearest rotation
    // Singular values come in decreasing order, so column 2 belongs to the smallest one: flipping
    // it makes the determinant +1 at the least cost in fit.
    v.col(2) *= -1.0;
    rotation = v * svd.matrixU().transpose();
  }
  VisionPose pose;
  pose.rotation = rotation;
  pose.translation = toCentre - rotation * fromCentre;
  return pose;
}

}  // namespace glimmora::pnp
