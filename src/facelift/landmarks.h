#pragma once
// Landmark lists of one face and how ids name their points.
//
// A landmark list holds the points of one face in relative coordinates (x from -1 at the left edge to
// 1 at the right, y from -1 at the bottom to 1 at the top) in one of four layouts, told apart by its
// length: the 106 face landmarks; those and the 23 forehead points (129); those and the 134 extra
// points (240); the landmarks, the extra points, then the forehead points (263).
//
// The landmark tables name points by 0-based ids of three numberings: landmark ids (0 to 105), extra
// ids (0 to 133) and forehead ids (0 to 22). The one way from an id to a point of a list is IndexIn:
// it answers the 0-based index of the id's point in a list of a given length, or nothing when that
// layout does not hold the point. A landmark id is its own index in every layout; the extra point e
// is at 106 + e; the forehead point f is at 106 + f of a 129-point list and 240 + f of a 263-point
// list. Code indexes lists by these indices only, never by counting from 1.
#include <cstddef>
#include <optional>
#include <vector>

#include "maths/maths.h"

namespace glimmora::facelift {

using Point = maths::vector2;
using LandmarkList = std::vector<Point>;

inline constexpr std::size_t kLandmarkCount = 106;
inline constexpr std::size_t kExtraCount = 134;
inline constexpr std::size_t kForeheadCount = 23;

// A landmark id of the 106-point face (0 to 105). Tables write them as plain numbers.
struct LandmarkId {
  constexpr LandmarkId(int id) : value(id) {}  // NOLINT: tables list ids as numbers
  int value;
  friend constexpr bool operator==(LandmarkId, LandmarkId) = default;
};
// An extra point (0 to 133) and a forehead point (0 to 22): named explicitly, so that neither is taken
// for a landmark id.
struct ExtraId {
  constexpr explicit ExtraId(int id) : value(id) {}
  int value;
  friend constexpr bool operator==(ExtraId, ExtraId) = default;
};
struct ForeheadId {
  constexpr explicit ForeheadId(int id) : value(id) {}
  int value;
  friend constexpr bool operator==(ForeheadId, ForeheadId) = default;
};

enum class LandmarkLayout : std::size_t {
  Face = 106,               // the landmarks
  FaceForehead = 129,       // and the forehead points at 106..128
  FaceExtra = 240,          // and the extra points at 106..239
  FaceExtraForehead = 263,  // the extra points at 106..239, the forehead points at 240..262
};

// The layout of a list of that length, or nothing for a length of none of the four.
std::optional<LandmarkLayout> LayoutOf(std::size_t length);
bool HasExtraPoints(std::size_t length);
bool HasForeheadPoints(std::size_t length);

// The index of the id's point in a list of that length, or nothing when the list does not hold it.
std::optional<std::size_t> IndexIn(std::size_t length, LandmarkId id);
std::optional<std::size_t> IndexIn(std::size_t length, ExtraId id);
std::optional<std::size_t> IndexIn(std::size_t length, ForeheadId id);
// The id's point of the list, or (0, 0) when the list does not hold it.
Point PointAt(const LandmarkList& keypoints, LandmarkId id);

}  // namespace glimmora::facelift
