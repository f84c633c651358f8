#pragma once
// The grid meshes the template mask renders draw: a columns x rows grid of quads, its vertices
// (a four-component position and a coordinate, rewritten every frame) and its fixed triangle list.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::templates {

// The triangles of the grid, two a cell, over vertices numbered row by row.
std::vector<std::uint32_t> GridIndices(std::uint32_t columns, std::uint32_t rows);

struct GridStreams {
  std::shared_ptr<tamrixcore::VertexStream> vertices;
  std::shared_ptr<tamrixcore::IndicesStream> indices;
};

// Zeroed vertices of the grid and its triangle list.
GridStreams MakeGridStreams(std::uint32_t columns, std::uint32_t rows);

}  // namespace glimmora::templates
