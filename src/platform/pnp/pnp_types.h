#pragma once
// The head-pose module's shared types (pnpestimates): image and model points, pinhole intrinsics and
// a solved pose. The module depends on Eigen alone, so anything may link it without the engine.
//
// Spaces. Camera space is the main camera's: x to the right, y up, the camera at the origin looking
// down the negative z axis. Pixels have their origin at the top-left corner of the image with y down.
// Model points are in the model's own frame; a pose places them in camera space at R*P + t.
#include <Eigen/Core>
#include <Eigen/Geometry>
#include <vector>

namespace glimmora::pnp {

using Point2 = Eigen::Vector2d;
using Point3 = Eigen::Vector3d;
using Points2 = std::vector<Point2>;
using Points3 = std::vector<Point3>;

// Pinhole intrinsics in pixels: focal lengths and the principal point.
struct Intrinsics {
  double fx = 0.0;
  double fy = 0.0;
  double cx = 0.0;
  double cy = 0.0;

  // Positive focal lengths and a finite principal point.
  bool isValid() const;
  friend bool operator==(const Intrinsics&, const Intrinsics&) = default;
};

// Where the model sits in camera space: `position` is t, `rotation` is R.
struct CameraPose {
  Point3 position = Point3::Zero();
  Eigen::Quaterniond rotation = Eigen::Quaterniond::Identity();
};

}  // namespace glimmora::pnp
