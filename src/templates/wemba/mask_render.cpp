#include "templates/wemba/mask_render.h"

#include <algorithm>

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

namespace glimmora::templates::wemba {

using namespace tamrixcore;

std::vector<std::uint32_t> MaskGridIndices() {
  return GridIndices(kMaskGridColumns, kMaskGridRows);
}

MaskRender::MaskRender(runtime::Runtime& runtime, const std::string& materialText) : runtime_(runtime) {
  runtime::RuntimeScope scope(runtime);
  const ScenePtr scene =
      runtime.Get<engine::SceneManagerExtension>().GetOrCreateScene(render::DefaultSceneName());
  if (!scene) return;
  node = scene->CreateNode(CT_NODE);
  IMaterialSystem& materials = runtime.Get<Engine>().GetMaterialSystem();
  for (std::string_view name :
       {"MASK_TEXTURE", "MASK_CHANNEL", "CUSTOM_TEXTURE", "MASK_LOCATION", "TEXTURE_SIZE"})
    materials.NewParameterSlot(UNIFORM, name);
  materials.NewParameterSlot(INTERNAL, "MASK_COORNIDATE");
  render = std::dynamic_pointer_cast<RenderComponent>(node->CreateComponent(CT_RENDER));
  render->EraseRenderProperty(RP_SHOW);
  render->EraseRenderProperty(RP_CULL);  // clip-space positions: no camera box to cull against
  MakeStreams();
  render->PushMetadata(std::make_shared<StringBufferMetadata>(materialText));
  render->PushMetadata(std::make_shared<RenderObjectMeshMetadata>(RM_TRIANGLES, vertexstream, MU_DYNAMIC,
                                                                  indexstream, MU_STATIC));
  render->CreateResource();
  mask_channel_uniform = maths::vector3(0.0f);
  mask_location = maths::vector1{0.0f};
}

void MaskRender::MakeStreams() {
  GridStreams grid = MakeGridStreams(kMaskGridColumns, kMaskGridRows);
  vertexstream = std::move(grid.vertices);
  indexstream = std::move(grid.indices);
}

void MaskRender::SetShow(bool show) {
  if (!render) return;
  if (show)
    render->SetRenderProperty(RP_SHOW);
  else
    render->EraseRenderProperty(RP_SHOW);
}

void MaskRender::SetSequence(int sequence) {
  if (render) render->SetSequence(sequence);
}

void MaskRender::After() {
  if (node) runtime_.Get<render::RenderQueue>().After(node);
}

void MaskRender::SetCustomTexture(const TexturePtr& texture) {
  if (render) render->SetParameter("CUSTOM_TEXTURE", value::Value(texture));
}

void MaskRender::SetMaskTexture(const TexturePtr& texture, std::string_view channel) {
  SetMaskChannel(channel);
  if (!render) return;
  render->SetParameter("MASK_TEXTURE", value::Value(texture));
  render->SetParameter("TEXTURE_SIZE", value::Value(texture ? texture->GetSize() : maths::vector2(0.0f)));
}

void MaskRender::SetMaskChannel(std::string_view channel) {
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

void MaskRender::Update(std::span<const maths::vector2> points, std::span<const maths::vector2> coordinates) {
  if (!render) return;
  const std::size_t pointCount = std::min<std::size_t>(points.size(), kMaskVertices);
  const std::size_t coordinateCount = std::min<std::size_t>(coordinates.size(), kMaskVertices);
  positions_.clear();
  for (std::size_t k = 0; k < pointCount; ++k)
    positions_.insert(positions_.end(), {points[k].x, points[k].y, 0.0f, 1.0f});
  coordinates_.clear();
  for (std::size_t k = 0; k < coordinateCount; ++k)
    coordinates_.insert(coordinates_.end(), {coordinates[k].x, coordinates[k].y});
  if (pointCount > 0) vertexstream->ChangeVertexDataArray(ATTRIBUTE_POSITION, 1, 4, positions_);
  if (coordinateCount > 0) vertexstream->ChangeVertexDataArray(ATTRIBUTE_COORDNATE0, 1, 2, coordinates_);
  vertexstream->SetReflushInterval(1, kMaskVertices);
  render->ChangeVertexBuffer(vertexstream);
}

void MaskRender::Update2(std::span<const maths::vector2> points,
                         std::span<const maths::vector2> coordinates) {
  if (!render) return;
  const std::size_t count = std::min<std::size_t>({points.size(), coordinates.size(), 4});
  positions_.clear();
  coordinates_.clear();
  for (std::size_t k = 0; k < count; ++k) {
    positions_.insert(positions_.end(), {points[k].x, points[k].y, 0.0f, 1.0f});
    coordinates_.insert(coordinates_.end(), {coordinates[k].x, coordinates[k].y});
  }
  if (count > 0) {
    vertexstream->ChangeVertexDataArray(ATTRIBUTE_POSITION, 1, 4, positions_);
    vertexstream->ChangeVertexDataArray(ATTRIBUTE_COORDNATE0, 1, 2, coordinates_);
  }
  vertexstream->SetReflushInterval(1, 4);
  render->ChangeVertexBuffer(vertexstream);
}

void MaskRender::Clear() {
  if (!node) return;
  runtime::RuntimeScope scope(runtime_);
  if (const ScenePtr scene = node->GetHostScene()) engine::DeleteNode(scene, value::Value(node));
  node = nullptr;
  render = nullptr;
}

}  // namespace glimmora::templates::wemba
