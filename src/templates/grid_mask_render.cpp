/*
 * Builds a grid mesh with its material in the constructor, then feeds it textures, a mask channel
 * and vertex data. When the node cannot be placed, construction stops early and render stays null;
 * the later calls check for that, so such an object accepts them and draws nothing. A derived
 * class moves the grid through WriteVertices.
 */
#include "templates/grid_mask_render.h"

#include <algorithm>
#include <cstdint>

#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "runtime/runtime.h"
#include "templates/grid_mesh.h"

namespace glimmora::templates {

using namespace tamrixcore;

GridMaskRender::GridMaskRender(runtime::Runtime& runtime, const std::string& materialText,
                               const GridMaskShape& shape)
    : ClipMeshRender(runtime) {
  runtime::RuntimeScope scope(runtime);
  if (!PlaceNode()) return;
  IMaterialSystem& materials = runtime.Get<Engine>().GetMaterialSystem();
  for (std::string_view name : shape.uniforms) materials.NewParameterSlot(UNIFORM, name);
  materials.NewParameterSlot(INTERNAL, "MASK_COORNIDATE");
  CreateRender();
  render->SwitchRenderProperty(RP_SHOW, shape.shown);
  GridStreams grid =
      MakeGridStreams(static_cast<std::uint32_t>(shape.columns), static_cast<std::uint32_t>(shape.rows));
  // Both streams must be set before Build, which puts them into the mesh metadata.
  vertexstream = std::move(grid.vertices);
  indexstream = std::move(grid.indices);
  Build(materialText, 1);
}

void GridMaskRender::SetCustomTexture(const TexturePtr& texture) {
  if (render) render->SetParameter("CUSTOM_TEXTURE", value::Value(texture));
}

void GridMaskRender::SetMaskTexture(const TexturePtr& texture, std::string_view channel) {
  SetMaskChannel(channel);
  if (render) render->SetParameter("MASK_TEXTURE", value::Value(texture));
}

void GridMaskRender::SetMaskChannel(std::string_view channel) {
  // The same choice is kept in two forms, a selector vector and an index: "G" gives (0, 1, 0) and
  // 1. Both are stored even without a render, and are zero until a known channel is given.
  if (channel == "R") {
    mask_channel_uniform = {1, 0, 0};
    mask_location = {0};
  } else if (channel == "G") {
    mask_channel_uniform = {0, 1, 0};
    mask_location = {1};
  } else if (channel == "B") {
    mask_channel_uniform = {0, 0, 1};
    mask_location = {2};
  }
  if (!render) return;
  render->SetParameter("MASK_CHANNEL", value::Value(mask_channel_uniform));
  render->SetParameter("MASK_LOCATION", value::Value(mask_location));
}

void GridMaskRender::WriteVertices(std::span<const maths::vector2> points,
                                   std::span<const maths::vector2> coordinates, std::size_t limit,
                                   std::size_t changed) {
  if (!render) return;
  // Each list is cut on its own: 6 points and 4 coordinates with a limit of 5 write five positions
  // and four coordinates. The limit should not exceed the vertex count of the grid, (columns + 1)
  // * (rows + 1).
  const std::size_t pointCount = std::min(points.size(), limit);
  const std::size_t coordinateCount = std::min(coordinates.size(), limit);
  // Clearing keeps the capacity, so updates of the same size do not allocate again.
  positions_.clear();
  for (std::size_t k = 0; k < pointCount; ++k)
    positions_.insert(positions_.end(), {points[k].x, points[k].y, 0.0f, 1.0f});
  coordinates_.clear();
  for (std::size_t k = 0; k < coordinateCount; ++k)
    coordinates_.insert(coordinates_.end(), {coordinates[k].x, coordinates[k].y});
  if (pointCount > 0) vertexstream->ChangeVertexDataArray(ATTRIBUTE_POSITION, 1, 4, positions_);
  if (coordinateCount > 0) vertexstream->ChangeVertexDataArray(ATTRIBUTE_COORDNATE0, 1, 2, coordinates_);
  // The count is passed on without being held to the limit, so the caller picks one that covers
  // the vertices it rewrote.
  vertexstream->SetReflushInterval(1, static_cast<std::int64_t>(changed));
  render->ChangeVertexBuffer(vertexstream);
}

}  // namespace glimmora::templates
