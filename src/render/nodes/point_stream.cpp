/*
 * Builds and rewrites a stream whose only declared attribute is the position. Vertices are
 * appended first, and WritePoints then changes existing ones in place without growing the stream.
 */
#include "render/nodes/point_stream.h"

#include <algorithm>

#include "render/nodes/parameter_slots.h"

namespace glimmora::render {

tamrixcore::VertexStreamPtr MakePointStream() {
  auto stream = std::make_shared<tamrixcore::VertexStream>();
  stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_HALF_FLOAT, 4);
  return stream;
}

void PushOriginPoints(tamrixcore::VertexStream& stream, int count) {
  // A negative count must stop here, because the cast below would turn it into a huge reservation.
  if (count <= 0) return;
  stream.ReserveBuffer(static_cast<std::size_t>(count));
  const std::vector<float> origin{0.0f, 0.0f, 0.0f, 0.0f};
  for (int i = 0; i < count; ++i) stream.PushVertexData(tamrixcore::ATTRIBUTE_POSITION, origin);
}

void WritePoints(const tamrixcore::VertexStreamPtr& stream, tamrixcore::RenderComponent* render,
                 const std::vector<maths::vector2>& points) {
  if (!stream) return;
  const int attribute = stream->GetAttributeIndex(tamrixcore::ATTRIBUTE_POSITION);
  const auto count = static_cast<std::int64_t>(std::min(points.size(), stream->GetVertexCount()));
  // Stream vertices count from 1, the vector from 0. With 3 points and 5 vertices, vertices 1 to 3
  // change and are marked for reflush.
  for (std::int64_t i = 1; i <= count; ++i) {
    const maths::vector2& p = points[static_cast<std::size_t>(i - 1)];
    stream->ChangeVertexDataWithAttributeFast(attribute, i,
                                              value::Value(maths::vector4(p.x, p.y, 0.0f, 1.0f)));
  }
  if (count > 0) stream->SetReflushInterval(1, count);
  if (render) render->ChangeVertexBuffer(stream);
}

int PointColorSlot() {
  return UniformSlot("POINT_COLOR");
}

}  // namespace glimmora::render
