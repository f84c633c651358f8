#pragma once
// The tracked face mesh: 1040 vertices in the head model's frame (metres; x to the image's right, y up,
// z out of the face), laid out as 40 columns by 26 rows over the front half of an ellipsoid around the
// head model's points. A few vertices stand at named places of the face, counted from 1 as the face
// image behaviour counts them.
#include <cstddef>
#include <vector>

#include "platform/pnp/pnp_types.h"

namespace glimmora::detection {

inline constexpr std::size_t kFaceMeshColumns = 40;
inline constexpr std::size_t kFaceMeshRows = 26;
inline constexpr std::size_t kFaceMeshVertexCount = kFaceMeshColumns * kFaceMeshRows;

// Named vertices, counted from 1.
inline constexpr std::size_t kMouthVertex = 683;
inline constexpr std::size_t kLeftEyeVertex = 315;
inline constexpr std::size_t kRightEyeVertex = 1000;
inline constexpr std::size_t kForeheadVertex = 407;
// The tip of the nose, on the head model's nose point (the one seen at landmark 46, from 0).
inline constexpr std::size_t kNoseTipVertex = 580;

// The mesh's vertices, vertex k (from 1) at index k - 1.
std::vector<pnp::Point3> FaceMeshVertices();

}  // namespace glimmora::detection
