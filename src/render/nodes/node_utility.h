#pragma once
// NodeUtility: subdivided quads and bare quad and mesh nodes.
//
// A grid is a vertex stream (ATTRIBUTE_POSITION, four components, and ATTRIBUTE_COORDNATE0, two
// components; both given as floats and stored as half floats) and a 16-bit index stream. Vertex
// k = i * (splitW + 1) + j for row i = 0..splitH (bottom to top) and column j = 0..splitW (left to
// right); each cell gives the triangles (lower left, upper left, upper right) and (lower left, upper
// right, lower right). Without flip the top row samples v = 0. The caller owns the streams; several
// renders may share one pair.
//
// Note the argument order: the grid functions take flat before flip.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::render::NodeUtility {

struct Grid {
  tamrixcore::VertexStreamPtr vertices;
  tamrixcore::IndicesStreamPtr indices;
};

// A grid needs at least one cell each way and at most 65,536 vertices (its indices are 16-bit).
// Splits outside that are refused with a logged error and an empty grid.
inline constexpr std::size_t kMaxGridVertices = 65536;

// The grid over [-1, 1] x [-1, 1].
Grid Tesslate(int splitW, int splitH, bool flat, bool flip);
// The grid over xRange x yRange (each {low, high}); v follows the y range mapped from [-1, 1] to
// [0, 1], while u spans the texture's full width across the columns.
Grid TesslateGivenPart(int splitW, int splitH, bool flat, bool flip, std::pair<float, float> xRange,
                       std::pair<float, float> yRange);

// A bare node (no wrapper, no name) owned by the caller.
struct BareNode {
  tamrixcore::NodePtr node;
  std::shared_ptr<tamrixcore::RenderComponent> render;
  std::shared_ptr<tamrixcore::TransformComponent> trans;
};

// A node of the default scene with a transform, then a render: the diffuse image (when given) as a
// plain texture-file description for TEXTURE_DIFFUSE, the material file, the built-in quad (no flip,
// not flat) or the mesh file, then the render's resource.
BareNode CreateQuadNode(const std::string& materialPath,
                        const std::optional<std::string>& diffuseImage = std::nullopt);
BareNode CreateMeshNode(const std::string& meshPath, const std::string& materialPath,
                        const std::optional<std::string>& diffuseImage = std::nullopt);

}  // namespace glimmora::render::NodeUtility
