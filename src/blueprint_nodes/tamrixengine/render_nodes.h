#pragma once
// Folder "tamrixengine.componet.render": the nodes that give a render component a quad sampling
// chosen texture coordinates ("SetQuad2dUV"), a vertex stream made elsewhere ("SetVertex") or a quad
// of a pixel size at a screen position ("SetTexQuad").
//
// "SetQuad2dUV" builds its quad on its first run on a render (positions and texture coordinates held
// as half floats, dynamic memory) and marks the render to keep its source; every later run on that
// render rewrites the four texture coordinates in place and marks only those vertices for upload.
#include <array>

#include "blueprint_nodes/node_declaration.h"
#include "maths/maths.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder RenderNodes(runtime::Runtime& rt);

// The texture coordinates of the four quad vertices (bottom-left, top-left, bottom-right,
// top-right), given as they are sampled: each (u, v) is stored as (u, 1 - v).
using QuadCoordinates = std::array<maths::vector2, 4>;

// Gives `render` the quad of "SetQuad2dUV", or rewrites its coordinates when the render keeps the
// quad from an earlier run.
void SetQuadCoordinates(tamrixcore::RenderComponent& render, const QuadCoordinates& coordinates);

// The corners (bottom-left, top-left, bottom-right, top-right) of a quad `size` pixels large whose
// top-left corner lies at `position` (fractions of `resolution`, 0 at the bottom-left, y upward), in
// clip units.
std::array<maths::vector2, 4> PixelQuadCorners(const maths::vector2& position, const maths::vector2& size,
                                               const maths::vector2& resolution);

// Rebuilds the render's own vertex stream (made when it has none) and indices as that quad.
void SetPixelQuad(tamrixcore::RenderComponent& render, const std::array<maths::vector2, 4>& corners);

}  // namespace glimmora::blueprint
