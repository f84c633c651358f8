/*
 * Turns one eye's iris points into textured triangles and writes them into a vertex stream of
 * fixed size. The constructor builds the node, render and streams, SetupMaterial adds the shader
 * text, and Update refills the vertices on later frames. Without a default scene the render stays
 * null, and the methods that use it return without effect. MakeTriangelArray is static and touches
 * no render state, so the geometry can be computed on its own.
 */
#include "sticker/pupil/pupil_render.h"

#include <algorithm>

#include "core/logging.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/scene.h"
#include "render/nodes/default_scene.h"
#include "sticker/pupil/pupil_defined.h"

namespace glimmora::sticker {

namespace {

using tamrixcore::ATTRIBUTE_COORDNATE0;
using tamrixcore::ATTRIBUTE_POSITION;

// Position within a range, 0 for a range of no width.
float Across(float value, float low, float high) {
  return high > low ? (value - low) / (high - low) : 0.0f;
}

}  // namespace

// A negative triangle count becomes 0. Indices are 16-bit, so the capacity must not exceed 21845
// triangles (65535 vertices); 120 triangles need 360.
PupilRender::PupilRender(int triangles) : capacity_(std::max(triangles, 0)) {
  tamrixcore::ScenePtr scene = render::GetDefaultScene();
  node = scene ? scene->CreateNode(tamrixcore::CT_NODE) : nullptr;
  if (!node) {
    core::ERROR("PupilRender: there is no default scene for the iris fan");
    return;
  }
  node->SetName("PupilRender");
  render =
      std::dynamic_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
  // The shader places the fan in screen coordinates whatever the camera: no camera culls it.
  render->EraseRenderProperty(tamrixcore::RP_CULL);
  const std::size_t vertices = static_cast<std::size_t>(capacity_) * 3;
  vertexstream = std::make_shared<tamrixcore::VertexStream>();
  vertexstream->SetVertexType(ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_HALF_FLOAT, 4);
  vertexstream->SetVertexType(ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_HALF_FLOAT, 2);
  vertexstream->ReserveBuffer(vertices);
  vertexstream->SetAttributeData(ATTRIBUTE_POSITION, std::vector<float>(vertices * 4, 0.0f));
  vertexstream->SetAttributeData(ATTRIBUTE_COORDNATE0, std::vector<float>(vertices * 2, 0.0f));
  indexstream = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16);
  std::vector<std::uint32_t> indices(vertices);
  // Vertices are not shared between triangles, so index i simply names vertex i and the index
  // buffer never has to follow the points.
  for (std::size_t i = 0; i < vertices; ++i) indices[i] = static_cast<std::uint32_t>(i);
  indexstream->SetIndices(std::move(indices));
  render->PushMetadata(std::make_shared<tamrixcore::RenderObjectMeshMetadata>(
      tamrixcore::RM_TRIANGLES, vertexstream, tamrixcore::MU_DYNAMIC, indexstream, tamrixcore::MU_STATIC));
}

void PupilRender::SetupMaterial(std::string_view alphaModeTuple) {
  if (!render) return;
  render->PushMetadata(
      std::make_shared<tamrixcore::StringBufferMetadata>(pupildefined::PupilMaterialText(alphaModeTuple)));
  // Comes after the push so that the material text, like the mesh pushed in the constructor, is
  // present when the resource is made.
  render->CreateResource();
}

void PupilRender::SetShow(bool visible) {
  if (!render) return;
  render->SwitchRenderProperty(tamrixcore::RP_SHOW, visible);
}

void PupilRender::SetSequence(int sequence) {
  if (render) render->SetSequence(sequence);
}

void PupilRender::SetParameter(int slot, const value::Value& value) {
  if (render) render->SetParameter(slot, value);
}

PupilRender::Fan PupilRender::MakeTriangelArray(const IrisPoints& points) {
  Fan fan;
  if (points.size() < 3) return fan;
  // The last point is the centre and stays out of the box below. An eye of 20 points has 19
  // outline points, giving 19 triangles and 57 vertices.
  const std::size_t outline = points.size() - 1;
  // The starting bounds assume coordinates well inside -10000 to 10000; any such outline point
  // replaces them.
  float minX = 10000, maxX = -10000, minY = 10000, maxY = -10000;
  for (std::size_t k = 0; k < outline; ++k) {
    minX = std::min(minX, points[k].x);
    maxX = std::max(maxX, points[k].x);
    minY = std::min(minY, points[k].y);
    maxY = std::max(maxY, points[k].y);
  }
  const auto emit = [&](const maths::vector2& p) {
    fan.positions.emplace_back(p.x, p.y, 0.0f, 1.0f);
    // v is flipped: with y from 0.4 to 0.6, a point at 0.45 lies a quarter of the way up and gets
    // v = 0.75. The test is needed because Across returns 0 for a flat range, which the flip would
    // turn into 1.
    const float v = maxY > minY ? 1.0f - Across(p.y, minY, maxY) : 0.0f;
    fan.coordinates.emplace_back(Across(p.x, minX, maxX), v);
  };
  const maths::vector2& centre = points.back();
  for (std::size_t k = 0; k < outline; ++k) {
    emit(points[k]);
    emit(centre);
    // The remainder closes the ring: with 19 outline points, k = 18 is followed by point 0.
    emit(points[(k + 1) % outline]);
  }
  return fan;
}

void PupilRender::Update(const IrisPoints& points) {
  if (!render) return;
  Fan fan = MakeTriangelArray(points);
  // Both operands are multiples of three, so cutting at the capacity never splits a triangle.
  const std::size_t count = std::min(fan.positions.size(), static_cast<std::size_t>(capacity_) * 3);
  if (count == 0) return;
  const int position = vertexstream->GetAttributeIndex(ATTRIBUTE_POSITION);
  const int coordinate = vertexstream->GetAttributeIndex(ATTRIBUTE_COORDNATE0);
  for (std::size_t k = 0; k < count; ++k) {
    // The stream numbers vertices from 1, hence k + 1 here and an interval of 1 to count below.
    const auto vertex = static_cast<std::int64_t>(k + 1);
    vertexstream->ChangeVertexDataWithAttributeFast(position, vertex, value::Value(fan.positions[k]));
    vertexstream->ChangeVertexDataWithAttributeFast(coordinate, vertex, value::Value(fan.coordinates[k]));
  }
  vertexstream->SetReflushInterval(1, static_cast<std::int64_t>(count));
  render->ChangeVertexBuffer(vertexstream);
}

void PupilRender::Destroy() {
  if (!node) return;
  if (tamrixcore::ScenePtr scene = node->GetHostScene()) scene->DeleteNode(node);
}

}  // namespace glimmora::sticker
