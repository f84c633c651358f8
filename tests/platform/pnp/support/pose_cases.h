#pragma once
// Known poses and their exact or noisy pixels, for checking that the solvers recover them.
#include <string>
#include <vector>

#include "platform/pnp/pnp_types.h"

namespace glimmora::pnp::testing {

// The head model of the face estimators: outer and inner eye corners, nose and chin, in metres.
Points3 HeadModel();
// 106 points over the front of a head-sized ellipsoid (deterministic).
Points3 DenseFaceModel();

// The 1280 x 720 view the estimators use: fx = fy = 1280, principal point at the centre.
Intrinsics ViewIntrinsics();

struct PoseCase {
  std::string name;
  double yawDeg, pitchDeg, rollDeg;
  Point3 position;  // camera space, metres
};
// Poses up to 60 degrees of yaw and pitch, at 0.25 to 1 m, near and off the view's centre.
std::vector<PoseCase> KnownPoses();

CameraPose PoseOf(const PoseCase& c);  // rotation YawPitchRoll(yaw, pitch, roll)
// The pixels of the model under the pose; with `noisePixels`, each moved that far in a direction
// that turns from point to point (a fixed pattern, so runs repeat).
Points2 Pixels(const Intrinsics& k, const CameraPose& pose, const Points3& model, double noisePixels = 0.0);

double AngleBetweenDeg(const Eigen::Quaterniond& a, const Eigen::Quaterniond& b);

}  // namespace glimmora::pnp::testing
