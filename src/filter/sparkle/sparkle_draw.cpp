#include "filter/sparkle/sparkle_draw.h"

#include <algorithm>
#include <vector>

#include "render/nodes/parameter_slots.h"

namespace glimmora::filter {

tamrixcore::VertexStreamPtr BillboardRoom(std::int64_t sparkles, bool twoTextures) {
  auto stream = std::make_shared<tamrixcore::VertexStream>();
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

void DrawSparkles(PatchImageCreator& creator, blingeffect::BlingEffect& detector, render::RenderNode& node,
                  tamrixcore::SubMesh& part, const tamrixcore::TexturePtr& frame, bool show) {
  const tamrixcore::VertexStreamPtr stream = detector.GetBlingBillboard(creator.CreatePatchImage(frame));
  if (!stream) {
    node.SetShow(false);
    return;
  }
  node.SetShow(show);
  node.SetParameter(render::UniformSlot("FRAME_TEXTURE"), frame ? value::Value(frame) : value::Value());
  node.render->ChangeVertexBuffer(stream);
  part.SetDrawRange(0, static_cast<std::int64_t>(detector.GetBlingNum()) * 6);
}

}  // namespace glimmora::filter
