/*
 * Turns a camera frame into drawn sparkles: the patch pass feeds the detector, whose vertex stream
 * replaces the node's buffer. MakeDetector must have run, and rendernode and subMesh must be set,
 * before Draw uses them.
 */
#include "filter/sparkle/sparkle_draw.h"

#include <algorithm>
#include <vector>

#include "render/nodes/parameter_slots.h"

namespace glimmora::filter {

tamrixcore::VertexStreamPtr BillboardRoom(std::int64_t sparkles, bool twoTextures) {
  auto stream = std::make_shared<tamrixcore::VertexStream>();
  // Clamped before the cast, since a negative count would wrap to a huge size_t. 100 sparkles give
  // 600 vertices and 1200 floats per attribute.
  const std::size_t vertices = static_cast<std::size_t>(std::max<std::int64_t>(sparkles, 0)) * 6;
  std::vector<tamrixcore::VertexAttribute> attributes = {
      tamrixcore::ATTRIBUTE_POSITION, tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::ATTRIBUTE_COORDNATE1};
  if (twoTextures) attributes.push_back(tamrixcore::ATTRIBUTE_COORDNATE2);
  for (tamrixcore::VertexAttribute a : attributes) {
    stream->SetVertexType(a, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
    stream->AssignVertexData(a, std::vector<float>(vertices * 2, 0.0f));
  }
  stream->ReserveBuffer(vertices);
  return stream;
}

void SparkleParts::MakeDetector(tamrixcore::Framework& framework,
                                const blingeffect::BlingEffectConfig& config, int sequence,
                                tamrixcore::LayerMask layer) {
  patch_creator = std::make_unique<PatchImageCreator>(
      framework, config.GetFrameWidth(), config.GetFrameHeight(), config.GetPatchSize(), sequence, layer);
  bling_creator = std::make_unique<blingeffect::BlingEffect>(config);
}

void SparkleParts::Draw(const tamrixcore::TexturePtr& frame, bool show) {
  const tamrixcore::VertexStreamPtr stream =
      bling_creator->GetBlingBillboard(patch_creator->CreatePatchImage(frame));
  if (!stream) {
    rendernode->SetShow(false);
    return;
  }
  rendernode->SetShow(show);
  rendernode->SetParameter(render::UniformSlot("FRAME_TEXTURE"),
                           frame ? value::Value(frame) : value::Value());
  rendernode->render->ChangeVertexBuffer(stream);
  // The count belongs to the detection just made, so it is read after GetBlingBillboard. 7
  // sparkles give a range of 42 vertices from 0.
  subMesh->SetDrawRange(0, static_cast<std::int64_t>(bling_creator->GetBlingNum()) * 6);
}

// The null tests let it run on a part-made or already emptied set. Node and pass are torn down
// explicitly before the assignment drops the handles to them.
void SparkleParts::TearDown() {
  if (rendernode) rendernode->Destroy();
  if (patch_creator) patch_creator->Clear();
  *this = {};
}

}  // namespace glimmora::filter
