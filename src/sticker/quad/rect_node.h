#pragma once
// rectnode: the one textured quad of a 2D frame-sequence sticker. A RenderNode with its own streams:
// vertices with ATTRIBUTE_POSITION (4 components) and ATTRIBUTE_COORDNATE0 (2), given as floats and
// stored as half floats, and 16-bit indices.
//
// Corners come as 8 numbers, x and y of top-left, top-right, bottom-left, bottom-right. They become
// positions (x, y, 0, 1) with texture coordinates (0, 0), (1, 0), (0, 1), (1, 1) in the same order,
// so the top-left corner samples the image's top-left; the indices 2, 1, 0, 2, 3, 1 make the two
// triangles bottom-left, top-right, top-left and bottom-left, bottom-right, top-right. Later only the
// positions change (ChangeCorners); texture coordinates and indices never do.
#include <span>
#include <string>

#include "platform/tamrixcore/vertex_stream.h"
#include "render/nodes/render_node.h"

namespace glimmora::sticker {

class rectnode : public render::RenderNode {
 public:
  static constexpr std::size_t kCornerNumbers = 8;

  // The node (through RenderNode) and the two empty streams.
  rectnode();

  tamrixcore::VertexStreamPtr vertexstream;
  tamrixcore::IndicesStreamPtr indicesstream;

  // The quad over the corners with the material (triangle list, dynamic vertices, static indices).
  // A corner list that is not 8 numbers is refused with a logged error and builds nothing.
  bool CreateResource(std::span<const float> rectPos, const std::string& material);
  // Writes the four positions in place and hands the changed stream to the render component; refused
  // like CreateResource, and before the quad is built.
  bool ChangeCorners(std::span<const float> rectPos);
};

}  // namespace glimmora::sticker
