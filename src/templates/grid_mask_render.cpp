#include "templates/grid_mask_render.h"

#include <algorithm>
#include <cstdint>

#include "engine/scene/scene_extension.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/scene.h"
#include "render/defaults/defined.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "templates/grid_mesh.h"

namespace glimmora::templates {

using namespace tamrixcore;

GridMaskRender::GridMaskRender(runtime::Runtime& runtime, const std::string& materialText,
                               const GridMaskShape& shape)
    : runtime_(runtime) {
  runtime::RuntimeScope scope(runtime);
  const ScenePtr scene =
      runtime.Get<engine::SceneManagerExtension>().GetOrCreateScene(render::DefaultSceneName());
  if (!scene) return;
  node = scene->CreateNode(CT_NODE);
  IMaterialSystem& materials = runtime.Get<Engine>().GetMaterialSystem();
  for (std::string_view name : shape.uniforms) materials.NewParameterSlot(UNIFORM, name);
  materials.NewParameterSlot(INTERNAL, "MASK_COORNIDATE");
  render = std::dynamic_pointer_cast<RenderComponent>(node->CreateComponent(CT_RENDER));
  if (shape.shown)
    render->SetRenderProperty(RP_SHOW);
  else
    render->EraseRenderProperty(RP_SHOW);
  render->EraseRenderProperty(RP_CULL);  // clip-space positions: no camera box to cull against
  GridStreams grid =
      MakeGridStreams(static_cast<std::uint32_t>(shape.columns), static_cast<std::uint32_t>(shape.rows));
  vertexstream = std::move(grid.vertices);
  indexstream = std::move(grid.indices);
  render->PushMetadata(std::make_shared<StringBufferMetadata>(materialText));
  render->PushMetadata(std::make_shared<RenderObjectMeshMetadata>(RM_TRIANGLES, vertexstream, MU_DYNAMIC,
                                                                  indexstream, MU_STATIC));
  render->CreateResource();
}

void GridMaskRender::SetShow(bool show) {
  if (!render) return;
  if (show)
    render->SetRenderProperty(RP_SHOW);
  else
    render->EraseRenderProperty(RP_SHOW);
}

void GridMaskRender::SetSequence(int sequence) {
  if (render) render->SetSequence(sequence);
}

void GridMaskRender::After() {
  if (node) runtime_.Get<render::RenderQueue>().After(node);
}

void GridMaskRender::SetCustomTexture(const TexturePtr& texture) {
  if (render) render->SetParameter("CUSTOM_TEXTURE", value::Value(texture));
}

void GridMaskRender::SetMaskTexture(const TexturePtr& texture, std::string_view channel) {
  SetMaskChannel(channel);
  if (render) render->SetParameter("MASK_TEXTURE", value::Value(texture));
}

void GridMaskRender::SetMaskChannel(std::string_view channel) {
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
  const std::size_t pointCount = std::min(points.size(), limit);
  const std::size_t coordinateCount = std::min(coordinates.size(), limit);
  positions_.clear();
  for (std::size_t k = 0; k < pointCount; ++k)
    positions_.insert(positions_.end(), {points[k].x, points[k].y, 0.0f, 1.0f});
  coordinates_.clear();
  for (std::size_t k = 0; k < coordinateCount; ++k)
    coordinates_.insert(coordinates_.end(), {coordinates[k].x, coordinates[k].y});
  if (pointCount > 0) vertexstream->ChangeVertexDataArray(ATTRIBUTE_POSITION, 1, 4, positions_);
  if (coordinateCount > 0) vertexstream->ChangeVertexDataArray(ATTRIBUTE_COORDNATE0, 1, 2, coordinates_);
  vertexstream->SetReflushInterval(1, static_cast<std::int64_t>(changed));
  render->ChangeVertexBuffer(vertexstream);
}

void GridMaskRender::Clear() {
  if (!node) return;
  runtime::RuntimeScope scope(runtime_);
  if (!node->isReleased())
    if (const ScenePtr scene = node->GetHostScene()) engine::DeleteNode(scene, value::Value(node));
  node = nullptr;
  render = nullptr;
}

}  // namespace glimmora::templates
