#pragma once
// The computations of the soft-body bind baker (tavia_output.h), over plain arrays so that they can be
// checked and measured apart from the engine:
//
// Neighbours. For each triangle (a, b, c) of a triangle list, in order, the (corner, neighbour) pairs
// (a, b), (b, c) and (c, b) are weighed: with the edge e = P[n] - P[v] and z = N[v] x e, the deviation
// d = |asin(s) - pi/2| of s = |z| / (|e| |N[v]|) clamped to [-1, 1], pi taken as 3.1415926 (0 when the
// edge is square to the normal). A vertex without a neighbour takes the pair's; afterwards only a
// strictly smaller deviation replaces it, so on equal deviations the first pair seen stays. The
// vertex's tangent is z normalised. A pair whose edge or normal has no length (its tangent has no
// direction) is passed over, as is a triangle with an index past the vertices and an incomplete last
// triangle. A vertex that no pair reaches keeps the tangent (0, 0, 1) and itself as neighbour.
//
// Nearest vertex. The first vertex nearest to a point, searched from a distance of 1000: none when
// every vertex lies 1000 or farther.
//
// Anchors. A vertex colour (red, green in bytes) with r = red / 128 above 0.95 anchors the vertex;
// with g = green / 128 the strength is g when g >= 0.8, 0.05 when 0.4 <= g < 0.8, 0.001 below.
#include <cstdint>
#include <optional>
#include <vector>

#include "maths/maths.h"

namespace glimmora::avatar::entries {

inline constexpr double kBakePi = 3.1415926;
inline constexpr float kNearestStart = 1000.0f;

struct NeighbourChoice {
  std::vector<maths::vector3> tangents;  // unit, one per vertex
  std::vector<int> neighbours;           // 0-based, one per vertex
  std::vector<double> deviations;        // the stored deviation (0 for an unreached vertex)
};

NeighbourChoice ChooseNeighbours(const std::vector<maths::vector3>& positions,
                                 const std::vector<maths::vector3>& normals,
                                 const std::vector<std::uint32_t>& indices);

struct NearestVertex {
  int index = 0;
  float distance = 0.0f;
};
std::optional<NearestVertex> FindNearestVertex(const std::vector<maths::vector3>& positions,
                                               const maths::vector3& point);

// The anchor strength of a vertex colour, or none for a vertex that is not anchored.
std::optional<double> AnchorStrength(double red, double green);

}  // namespace glimmora::avatar::entries
