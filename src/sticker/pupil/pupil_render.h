#pragma once
// PupilRender: the iris fan of one eye. A node "PupilRender" in the default scene whose render draws
// a triangle list over the iris outline that the iris detector reports, in relative screen
// coordinates, textured with the eye's frame over the outline's bounding box.
//
// The vertex storage is made once at full capacity (three vertices a triangle, position and first
// texture coordinate, all zero) with indices 0 to 3 x capacity - 1 that never change; each Update
// rewrites the used vertices in place and uploads only them. The material (SetupMaterial) is made
// from the pupil material text for an alpha-mode tuple; until then the render draws nothing. The
// fan lies in screen coordinates whatever the camera, so no camera culls it.
//
// The fan of n points: the last is the centre C, the others the outline O1..O(n-1); triangle k is
// Ok, C, Ok+1 (O(n-1) followed by O1). Every vertex (x, y) lies at (x, y, 0, 1) with the texture
// coordinate u = (x - minX) / (maxX - minX), v = 1 - (y - minY) / (maxY - minY) over the outline's
// box (the centre left out); an outline of one x (or one y) gives u (or v) 0. Fewer than three
// points draw nothing; triangles beyond the capacity are left out.
#include <memory>
#include <string_view>
#include <vector>

#include "detection/ml/results.h"
#include "maths/maths.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "value/value.h"

namespace glimmora::sticker {

using IrisPoints = detection::Points;

class PupilRender {
 public:
  explicit PupilRender(int triangles);
  PupilRender(const PupilRender&) = delete;
  PupilRender& operator=(const PupilRender&) = delete;

  // The render's material from the pupil material text for the tuple, then its resource.
  void SetupMaterial(std::string_view alphaModeTuple);
  // Sets or erases the render property RP_SHOW.
  void SetShow(bool visible);
  void SetSequence(int sequence);
  void SetParameter(int slot, const value::Value& value);
  // Rebuilds the fan from the points.
  void Update(const IrisPoints& points);

  struct Fan {
    std::vector<maths::vector4> positions;
    std::vector<maths::vector2> coordinates;
  };
  // The fan's vertices and texture coordinates, three a triangle.
  static Fan MakeTriangelArray(const IrisPoints& points);

  int Capacity() const { return capacity_; }
  // Deletes the node from its scene.
  void Destroy();

  tamrixcore::NodePtr node;
  std::shared_ptr<tamrixcore::RenderComponent> render;
  tamrixcore::VertexStreamPtr vertexstream;
  tamrixcore::IndicesStreamPtr indexstream;

 private:
  int capacity_;
};

}  // namespace glimmora::sticker
