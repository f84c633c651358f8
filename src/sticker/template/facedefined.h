#pragma once
// facedefined (module glimmora/facechange/facedefined): the face template on which packages author
// face overlays, 2D stickers and warps, and the constants its readers agree on. One read-only record,
// the same for every reader (Template()).
//
// Coordinate frames:
// - Canvas pixels: x right, y down, origin at the canvas's top-left corner; the canvas is cavasSize.
// - Stored template points (faceTexPoints, faceTexPointsExt, faceTexPointsExt2, facemouth20points):
//   add faceTexPointsOffset for canvas pixels.
// - Head-model frame: origin faceCenter, x right, y up; a canvas point p lies at
//   ((p.x - faceCenter.x) * ModelToWorldVal, (faceCenter.y - p.y) * ModelToWorldVal). Head-model
//   points (facePtAddXY, facePtAddDetailXY) are stored in canvas pixels of that frame (x right, y up).
// - Template-normalised coordinates: canvas pixels divided by cavasSize.
// Point lists are flat (x and y of point 0, then point 1, ...). Triangle lists hold triples of vertex
// numbers, counted from 0 or from 1 as each member says.
//
// The settled values are constants here; the authored tables are made by
// tools/authoring/face_template.py into face_template_tables.cpp (docs/formats.md states the choices).
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace glimmora::sticker::facedefined {

struct Size {
  double width = 0, height = 0;
};
struct Point {
  double x = 0, y = 0;
};

inline constexpr std::int64_t facePointCount = 106;        // landmarks per face
inline constexpr std::int64_t facePointInterCount = 10;    // extrapolated points after the landmarks
inline constexpr std::int64_t faceTriIndexCount = 519;     // entries of faceTriangles the meshes read
inline constexpr std::int64_t faceDetailPointCount = 182;  // detail points of the makeup face mesh
inline constexpr std::int64_t facePointCountExtend = 124;  // shared face mesh: 106 + 10 + 8 head-model points
inline constexpr Point faceCenter = {385, 700};            // head-model origin, canvas pixels
inline constexpr Point faceTexPointsOffset = {59, 373};    // stored template point to canvas pixels
inline constexpr double ModelToWorldVal = 58 / 206.5 / 1000;  // head-model units per canvas pixel

// The extrapolated points (above the brows): p(a) + (p(a) - p(b)) * f over landmarks from 0.
struct Extrapolation {
  int a, b;
  double f;
};
inline constexpr std::array<Extrapolation, 10> kExtrapolations = {{{33, 52, 0.35},
                                                                   {42, 61, 0.35},
                                                                   {34, 64, 1.0},
                                                                   {35, 65, 1.0},
                                                                   {36, 66, 1.0},
                                                                   {37, 67, 2.0},
                                                                   {38, 68, 2.0},
                                                                   {39, 69, 1.0},
                                                                   {40, 70, 1.0},
                                                                   {41, 71, 1.0}}};

// Makeup type numbers of the editor makeup manager, from 0 (`shared`: the shared camera scene's slot).
namespace makeupTypeNew {
enum : std::int64_t { shared, eye, brow, iris, check, lips };
}  // namespace makeupTypeNew

// An overlay tag and its blend index (counted from 1).
struct BlendTag {
  std::string_view tag;
  std::int64_t index;
};
// Two buffer names: a vertex-buffer prefix (followed by the head index) and an index-buffer name.
struct SharedNames {
  std::string_view vertexPrefix;
  std::string_view indices;
};

struct FaceTemplate {
  Size cavasSize;
  Size handSize;                                    // the reference hand box, template pixels
  std::span<const double> faceTexPoints;            // 106 landmarks, stored points
  std::span<const double> faceTexPointsExt;         // the landmarks, then the 10 extrapolated points
  std::span<const double> faceTexPointsExt2;        // 182 detail points, then 44 eye-ring points
  std::span<const double> facePtAddXY;              // 8 head-model points of the shared face mesh
  std::span<const double> facePtAddZ;               // their depths, head-model units
  std::span<const double> facePtAddDetailXY;        // 14 head-model points of the makeup face mesh
  std::span<const double> facePtAddDetailZ;         // their depths
  std::span<const double> facemouth20points;        // lip landmarks 84-103, stored points
  std::span<const std::int64_t> faceTriangles;      // 173 triangles from 1 over 116 vertices
  std::span<const std::int64_t> faceIndexAdd;       // from 0: head-model points to the outline and brows
  std::span<const std::int64_t> faceEyesTriangles;  // from 1: over the eye openings
  std::span<const std::int64_t> faceTriangles2;     // from 1: the makeup face mesh over 240 vertices
  std::span<const std::int64_t> facefull20mouths;   // from 1: the 48-point lip patch
  std::span<const std::int64_t> facefull64mouths;   // from 1: the 92-point lip patch
  std::span<const BlendTag> blendMode;
  std::span<const std::int64_t> blendSwap;
  std::span<const std::string_view> materialPath;       // version-1 overlays with one image, by blend index
  std::span<const std::string_view> materialPath3;      // version "3.0" overlays with one image
  std::span<const std::string_view> materialPathSplit;  // overlays with a colour and an alpha image
  SharedNames faceSharedStr;
  SharedNames makeupfaceSharedStr;
  std::int64_t queue_camera_count_s;
};

// The record.
const FaceTemplate& Template();

// Point k (from 0) of a flat list.
inline Point PointAt(std::span<const double> list, std::size_t k) {
  return {list[2 * k], list[2 * k + 1]};
}
// The blend index of an overlay tag: 1 when the tag is absent or not in the map.
std::int64_t BlendIndexOf(std::string_view tag);
bool IsBlendSwap(std::int64_t index);
// The entry of a path list at a blend index counted from 1, or empty outside the list.
std::string_view MaterialAt(std::span<const std::string_view> list, std::int64_t blendIndex);

}  // namespace glimmora::sticker::facedefined
