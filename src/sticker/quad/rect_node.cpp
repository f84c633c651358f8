/*
 * Builds a four-vertex quad from corner numbers and later moves its corners in place. The
 * constructor declares the vertex layout, CreateResource fills both streams and hands them to the
 * base node, and ChangeCorners rewrites positions only. Both entry points check the corner count
 * before they touch a stream.
 */
#include "sticker/quad/rect_node.h"

#include <array>
#include <cstdint>

#include "core/logging.h"

namespace glimmora::sticker {
using namespace tamrixcore;

namespace {

constexpr std::array<float, 8> kCornerUvs = {0, 0, 1, 0, 0, 1, 1, 1};
// Both triangles share the diagonal between corners 1 and 2 and wind the same way; reordering only
// one would make them face opposite sides.
constexpr std::array<std::int64_t, 6> kQuadIndices = {2, 1, 0, 2, 3, 1};

bool CheckCorners(std::span<const float> rectPos, const char* where) {
  if (rectPos.size() == rectnode::kCornerNumbers) return true;
  core::ERROR(std::string("rectnode:") + where + ": the quad takes 8 corner numbers, got " +
              std::to_string(rectPos.size()));
  return false;
}

}  // namespace

rectnode::rectnode()
    : vertexstream(std::make_shared<VertexStream>()),
      indicesstream(std::make_shared<IndicesStream>(IT_UINT16)) {
  vertexstream->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 4);
  vertexstream->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_HALF_FLOAT, 2);
}

bool rectnode::CreateResource(std::span<const float> rectPos, const std::string& material) {
  if (!CheckCorners(rectPos, "CreateResource")) return false;
  vertexstream->ReserveBuffer(4);
  indicesstream->ReserveBuffer(kQuadIndices.size());
  // Corner 2, the bottom-left, reads numbers 4 and 5 and is paired below with texture coordinate
  // (0, 1).
  for (std::size_t corner = 0; corner < 4; ++corner)
    vertexstream->PushVertexData(ATTRIBUTE_POSITION,
                                 {rectPos[2 * corner], rectPos[2 * corner + 1], 0.0f, 1.0f});
  for (std::size_t corner = 0; corner < 4; ++corner)
    vertexstream->PushVertexData(ATTRIBUTE_COORDNATE0, {kCornerUvs[2 * corner], kCornerUvs[2 * corner + 1]});
  for (const std::int64_t index : kQuadIndices) indicesstream->PushIndicesData(index);
  // The qualified name is needed because this class's CreateResource hides the base's.
  RenderNode::CreateResource(material, RM_TRIANGLES, vertexstream, indicesstream);
  return true;
}

bool rectnode::ChangeCorners(std::span<const float> rectPos) {
  if (!CheckCorners(rectPos, "ChangeCorners")) return false;
  const int position = vertexstream->GetAttributeIndex(ATTRIBUTE_POSITION);
  // The writes below address vertices 1 to 4, which exist only after CreateResource.
  if (vertexstream->GetVertexCount() < 4) {
    core::ERROR("rectnode:ChangeCorners: the quad is not built yet");
    return false;
  }
  for (std::size_t corner = 0; corner < 4; ++corner)
    vertexstream->ChangeVertexDataWithAttributeFast(
        position, static_cast<std::int64_t>(corner) + 1,
        value::Value(maths::vector4(rectPos[2 * corner], rectPos[2 * corner + 1], 0.0f, 1.0f)));
  vertexstream->SetReflushInterval(1, 4);
  // False also comes back when there is no render component, although the stream has already been
  // changed by then.
  return render && render->ChangeVertexBuffer(vertexstream);
}

}  // namespace glimmora::sticker
