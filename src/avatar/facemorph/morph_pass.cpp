/*
 * Owns one mesh that carries two pictures at once: shared positions, plus one texture coordinate
 * set per picture. ResetBuffer fills a slot's coordinates, texture and device points; Update then
 * sets the blend factor and moves the shared positions between the two slots' points, so shape and
 * blend follow the same alpha. Both slots need a full point list before Update moves the mesh.
 */
#include "avatar/facemorph/morph_pass.h"

#include "avatar/facemorph/defined.h"
#include "render/nodes/parameter_slots.h"

namespace glimmora::avatar::facemorph {
namespace {

constexpr std::size_t kValues = static_cast<std::size_t>(defined::NUM_DELAUNAY_POINTS) * 2;

// Any slot other than SOURCE lands on the second coordinate set.
tamrixcore::VertexAttribute CoordinateOf(int slot) {
  return slot == defined::SOURCE ? tamrixcore::ATTRIBUTE_COORDNATE0 : tamrixcore::ATTRIBUTE_COORDNATE1;
}

}  // namespace

MorphPass::MorphPass() {
  using namespace tamrixcore;
  texSlots = {{defined::SOURCE, "TEXTURE0"}, {defined::TARGET, "TEXTURE1"}};
  alphaSlot = "ALPHA";
  vtxStream = std::make_shared<VertexStream>();
  for (VertexAttribute attribute : {ATTRIBUTE_POSITION, ATTRIBUTE_COORDNATE0, ATTRIBUTE_COORDNATE1})
    vtxStream->SetVertexType(attribute, DT_FLOAT, DT_FLOAT, 2);
  vtxStream->ReserveBuffer(defined::NUM_DELAUNAY_POINTS);
  const std::vector<float> zero{0.0f, 0.0f};
  // Every vertex exists from the start, as zeros, so later calls only overwrite values and the
  // index stream is filled just once.
  for (int v = 0; v < defined::NUM_DELAUNAY_POINTS; ++v) {
    for (VertexAttribute attribute : {ATTRIBUTE_POSITION, ATTRIBUTE_COORDNATE0, ATTRIBUTE_COORDNATE1})
      vtxStream->PushVertexData(attribute, zero);
  }
  idxStream = std::make_shared<IndicesStream>(IT_UINT16);
  idxStream->ReserveBuffer(defined::kDelaunayIndexCount);
  for (std::uint16_t index : defined::DELAUNAY_INDICE_WITH_MOUTH()) idxStream->PushIndicesData(index);
  renderNode = std::make_shared<render::RenderNode>();
  renderNode->SetJobType(JT_SYNCHRONOUS);
  renderNode->CreateResource(kMaterial, RM_TRIANGLES, vtxStream, idxStream);
  renderNode->SetSequence(defined::SEQUENCE);
  // Device coordinates: there is no camera box to cull the mesh against.
  renderNode->SetCull(false);
  renderNode->SetShow(false);
}

// Each write spans all 169 vertices at two floats each, so callers pass 338 values. The stream
// changes first, and the render object, if there is one, is then given it.
void MorphPass::WriteAttribute(tamrixcore::VertexAttribute attribute, std::span<const float> values) {
  vtxStream->ChangeVertexDataArray(attribute, 1, 2, values);
  vtxStream->SetReflushInterval(1, defined::NUM_DELAUNAY_POINTS);
  if (renderNode && renderNode->render) renderNode->render->ChangeVertexBuffer(vtxStream);
}

void MorphPass::ResetBuffer(int slot, const tamrixcore::TexturePtr& texture, maths::vector2 size,
                            std::span<const float> landmarks) {
  const std::vector<maths::vector2> layout = defined::DelaunayPoints(landmarks, size.x, size.y);
  std::vector<float>& devicePoints = points[slot];
  // A landmark list of the wrong length leaves the slot's points empty, which makes Update keep
  // the mesh where it is.
  devicePoints.clear();
  std::vector<float> coordinates;
  if (!layout.empty()) {
    devicePoints.reserve(kValues);
    coordinates.reserve(kValues);
    for (const maths::vector2& p : layout) {
      const maths::vector2 uv = defined::TextureCoordinate(p, size.x, size.y);
      const maths::vector2 position = defined::DevicePosition(p, size.x, size.y);
      coordinates.insert(coordinates.end(), {uv.x, uv.y});
      devicePoints.insert(devicePoints.end(), {position.x, position.y});
    }
  }
  if (!coordinates.empty() && texture) {
    WriteAttribute(CoordinateOf(slot), coordinates);
    if (const auto name = texSlots.find(slot); name != texSlots.end() && renderNode)
      renderNode->SetParameter(render::UniformSlot(name->second), value::Value(texture));
  }
  texCoords[slot] = std::move(coordinates);
  texs[slot] = texture;
}

void MorphPass::UpdateBlendfactor(float alpha) {
  if (renderNode && !alphaSlot.empty())
    renderNode->SetParameter(render::UniformSlot(alphaSlot), value::Num(alpha));
}

void MorphPass::Update(float alpha) {
  // The blend factor is set even when a slot lacks points and the mesh stays put.
  UpdateBlendfactor(alpha);
  const auto source = points.find(defined::SOURCE);
  const auto target = points.find(defined::TARGET);
  if (source == points.end() || target == points.end() || source->second.size() != kValues ||
      target->second.size() != kValues)
    return;
  // At exactly 0 or 1 the stored points go out as they are, with no arithmetic on them.
  if (alpha == 0.0f) {
    WriteAttribute(tamrixcore::ATTRIBUTE_POSITION, source->second);
    return;
  }
  if (alpha == 1.0f) {
    WriteAttribute(tamrixcore::ATTRIBUTE_POSITION, target->second);
    return;
  }
  positions_.resize(kValues);
  // With alpha 0.25, a coordinate at -0.2 in the source and 0.2 in the target lands at -0.15 +
  // 0.05 = -0.1.
  for (std::size_t i = 0; i < kValues; ++i)
    positions_[i] = source->second[i] * (1.0f - alpha) + target->second[i] * alpha;
  WriteAttribute(tamrixcore::ATTRIBUTE_POSITION, positions_);
}

void MorphPass::Clear() {
  RenderPassBase::Clear();
  // With the slot names gone, UpdateBlendfactor and ResetBuffer skip their SetParameter calls.
  texSlots.clear();
  alphaSlot.clear();
}

}  // namespace glimmora::avatar::facemorph
