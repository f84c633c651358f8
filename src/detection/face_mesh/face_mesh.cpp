#include "detection/face_mesh/face_mesh.h"

#include <array>
#include <cmath>
#include <numbers>

#include "detection/pose/head_model.h"

namespace glimmora::detection {
namespace {

// The ellipsoid of the mesh: half axes and centre, behind the face.
constexpr double kHalfWidth = 0.075, kHalfHeight = 0.11, kDepth = 0.09;
constexpr double kCentreY = 0.0, kCentreZ = -0.03;

struct NamedVertex {
  std::size_t number;
  pnp::Point3 at;
};

// Between the corners of each eye, the lips' centre, the middle of the forehead, the nose tip.
std::array<NamedVertex, 5> NamedVertices() {
  const HeadModelPoint& nose = kHeadModelPoints[4];
  return {{{kMouthVertex, {0.0, -0.028, 0.05}},
           {kLeftEyeVertex, {-0.0293, 0.0454, 0.0282}},
           {kRightEyeVertex, {0.0293, 0.0454, 0.0282}},
           {kForeheadVertex, {0.0, 0.085, 0.045}},
           {kNoseTipVertex, {nose.x, nose.y, nose.z}}}};
}

}  // namespace

std::vector<pnp::Point3> FaceMeshVertices() {
  std::vector<pnp::Point3> vertices;
  vertices.reserve(kFaceMeshVertexCount);
  for (std::size_t row = 0; row < kFaceMeshRows; ++row) {
    // From the chin (row 0) up to the crown, over the front half only.
    const double polar = std::numbers::pi * (0.1 + 0.8 * static_cast<double>(row) / (kFaceMeshRows - 1));
    for (std::size_t column = 0; column < kFaceMeshColumns; ++column) {
      const double around =
          std::numbers::pi * (0.05 + 0.9 * static_cast<double>(column) / (kFaceMeshColumns - 1));
      const double ring = std::sin(polar);
      vertices.emplace_back(-kHalfWidth * ring * std::cos(around), kCentreY - kHalfHeight * std::cos(polar),
                            kCentreZ + kDepth * ring * std::sin(around));
    }
  }
  for (const NamedVertex& named : NamedVertices()) vertices[named.number - 1] = named.at;
  return vertices;
}

}  // namespace glimmora::detection
