/*
 * Turns the first face of a recognition result into mesh vertices, with FaceCount as the check on
 * whether face and forehead lists pair up. Detected points are converted first, and the two outer
 * rings are then derived from those already in the vector, so the order of the appends matters.
 * Missing data yields zero or an absent result, never a partial mesh.
 */
#include "beauty/face_mask_vertices.h"

#include "beauty/passes/defined.h"
#include "platform/vision/recognition_component.h"

namespace glimmora::beauty {
namespace {

using vision::RecognitionComponent;

// Null when the result is no table or holds no table under this type; both callers test for it.
value::TablePtr Faces(const value::Value& result, std::int64_t type) {
  const value::TablePtr map = result.asTable();
  return map ? map->get(value::Value::integer(type)).asTable() : nullptr;
}

// Point n (from 1) of a flat list, in relative coordinates; absent when it is not there.
std::optional<maths::vector2> Point(const value::Table& list, int n, const maths::vector2& size) {
  // Point n sits at entries 2n-1 and 2n, so point 47 is read from 93 and 94.
  const std::optional<double> x = list.get(value::Value::integer(2 * n - 1)).asNumber();
  const std::optional<double> y = list.get(value::Value::integer(2 * n)).asNumber();
  if (!x || !y) return std::nullopt;
  // With a 720 x 1280 size, pixel (180, 320) becomes (-0.5, 0.5); y is flipped because pixels
  // count downwards.
  return maths::vector2(static_cast<float>(*x * 2.0 / size.x - 1.0),
                        static_cast<float>(1.0 - *y * 2.0 / size.y));
}

// Equals p + d (p - c): with p.x = 0.5, c.x = 0.1 and d = 0.5, the result is 0.7.
maths::vector2 PushedOut(const maths::vector2& p, const maths::vector2& c, double d) {
  return maths::vector2(static_cast<float>((1 + d) * p.x - d * c.x),
                        static_cast<float>((1 + d) * p.y - d * c.y));
}

}  // namespace

int FaceCount(const value::Value& result) {
  const value::TablePtr faces = Faces(result, RecognitionComponent::cvFace);
  const value::TablePtr foreheads = Faces(result, RecognitionComponent::cvForeheadDetection);
  if (!faces || !foreheads) return 0;
  const std::int64_t count = faces->length();
  if (count == 0 || foreheads->length() != count) return 0;
  // Only the first entries are examined, the ones FaceMaskVertices reads; later faces are counted
  // unchecked.
  if (!faces->get(value::Value::integer(1)).isTable() || !foreheads->get(value::Value::integer(1)).isTable())
    return 0;
  return static_cast<int>(count);
}

// The slope doubles for the middle points, and the factor steps where the pieces meet: 0.725 at 10
// but 0.8 at 11, 0.85 at 23 but 0.75 at 24.
double OuterFaceRingFactor(int j) {
  if (j <= 10) return 0.5 + (j - 1) / 40.0;
  if (j <= 17) return 0.8 + (j - 11) / 20.0;
  if (j <= 23) return 0.8 + (24 - j) / 20.0;
  return 0.5 + (34 - j) / 40.0;
}

std::optional<std::vector<maths::vector2>> FaceMaskVertices(const value::Value& result,
                                                            const maths::vector2& detectSize) {
  const value::TablePtr faces = Faces(result, RecognitionComponent::cvFace);
  const value::TablePtr foreheads = Faces(result, RecognitionComponent::cvForeheadDetection);
  // Point divides by both sizes, so zero or negative ones are turned away here.
  if (!faces || !foreheads || detectSize.x <= 0 || detectSize.y <= 0) return std::nullopt;
  const value::TablePtr face = faces->get(value::Value::integer(1)).asTable();
  const value::TablePtr forehead = foreheads->get(value::Value::integer(1)).asTable();
  if (!face || !forehead) return std::nullopt;
  std::vector<maths::vector2> vertices;
  vertices.reserve(defined::VERTEX_NUM);
  for (int n = 1; n <= defined::FACE_LANDMARK_NUM; ++n) {
    const std::optional<maths::vector2> p = Point(*face, n, detectSize);
    if (!p) return std::nullopt;
    vertices.push_back(*p);
  }
  for (int n = 1; n <= defined::FOREHEAD_LANDMARK_NUM; ++n) {
    const std::optional<maths::vector2> p = Point(*forehead, n, detectSize);
    if (!p) return std::nullopt;
    vertices.push_back(*p);
  }
  // Index 46 is face point 47, as the vector counts from 0. A copy is kept because the vector
  // grows below.
  const maths::vector2 centre = vertices[46];
  for (int j = 1; j <= defined::OUTER_FACE_LANDMARK_NUM; ++j)
    vertices.push_back(PushedOut(vertices[j - 1], centre, OuterFaceRingFactor(j)));
  // Forehead points start right after the face points, hence the offset.
  for (int j = 1; j <= defined::OUTER_FOREHEAD_LANDMARK_NUM; ++j)
    vertices.push_back(PushedOut(vertices[defined::FACE_LANDMARK_NUM + j - 1], centre, 0.5));
  return vertices;
}

}  // namespace glimmora::beauty
