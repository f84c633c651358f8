#pragma once
// The lens patch: 19 vertices on one eye's iris, a fan of 18 triangles about the iris centre.
//
// An eye comes as 20 points in relative coordinates with one confidence each: points 1 to 18 follow
// the iris outline, point 19 is not used, point 20 is the centre. Point 1 drives vertex 0, points 2
// to 17 vertices 3 to 18, point 18 vertex 1 and point 20 vertex 2 (the centre), so the outline runs
// over the vertices 0, 3, 4, ..., 18, 1. Each outline vertex lies at c + (p - c) * radiusScale.
//
// The eye counts as open when its centre is seen and at least one of the outline points 1 to 18 is;
// a point is seen when its confidence is at least one half (a confidence missing from the list is
// not seen).
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "maths/maths.h"

namespace glimmora::beauty {

inline constexpr int kLensVertexCount = 19;
inline constexpr int kLensEyePoints = 20;
inline constexpr int kLensCentreVertex = 2;

using LensEyePoints = std::array<maths::vector2, kLensEyePoints>;
using LensEyeFlags = std::array<bool, kLensEyePoints>;
using LensVertices = std::array<maths::vector4, kLensVertexCount>;

// The vertex (0 to 18) an eye point (1 to 20) drives, or nothing (point 19, out of range).
std::optional<int> LensVertexOf(int eyePoint);
// The 19 positions (x, y, 1, 1) of the patch for the eye.
LensVertices LensVertexPositions(const LensEyePoints& eye, double radiusScale);
// The 54 indices of the fan: (0, 3, 2), (3, 4, 2), ..., (17, 18, 2), (18, 1, 2), (1, 0, 2).
const std::array<std::uint16_t, 54>& LensFanIndices();
bool LensEyeOpen(const LensEyeFlags& flags);

// One eye of one person from an iris result (40 points a person, the left eye first): absent when the
// person is not wholly in the result (people count from 1; the count of people may be fractional).
// Confidences beyond the list count as not seen.
struct LensEye {
  LensEyePoints points;
  LensEyeFlags flags;
};
std::optional<LensEye> SelectLensEye(std::span<const maths::vector2> points,
                                     std::span<const float> confidences, std::int64_t person, bool rightEye);

}  // namespace glimmora::beauty
