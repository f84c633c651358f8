/*
 * Draws several separate polylines from one vertex stream and a fixed list of segment indices.
 * Construction fills the stream with origin points, so nothing has extent until Update hands in
 * real positions. Each Update first takes over the layer camera's sequence, then swaps the vertex
 * buffer; the indices are never rebuilt.
 */
#include "render/objects/line_strip_render.h"

#include "core/logging.h"
#include "render/nodes/point_stream.h"
#include "render/queue/render_queue.h"

namespace glimmora::render {
namespace {

tamrixcore::VertexStreamPtr OriginVertices(int count) {
  auto stream = std::make_shared<tamrixcore::VertexStream>();
  stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  stream->ReserveBuffer(static_cast<std::size_t>(count));
  const std::vector<float> origin{0.0f, 0.0f};
  for (int i = 0; i < count; ++i) stream->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, origin);
  return stream;
}

tamrixcore::IndicesStreamPtr SegmentsOfLines(int lines, int perLine) {
  auto stream = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT32);
  // A line of one vertex has no segment. For zero vertices the size below would be -2, which turns
  // into a huge number as std::size_t.
  if (perLine < 2) return stream;
  stream->ReserveBuffer(static_cast<std::size_t>(2 * perLine - 2) * static_cast<std::size_t>(lines));
  for (std::int64_t l = 0; l < lines; ++l)
    for (std::int64_t j = 1; j < perLine; ++j) {
      stream->PushIndicesData(l * perLine + j - 1);
      stream->PushIndicesData(l * perLine + j);
    }
  return stream;
}

}  // namespace

// Negative counts become 0. vertex_count is computed from the clamped members, so it must stay
// declared after them in the class.
LineStripRender::LineStripRender(RenderQueue& queue, int lineCount, int verticesPerLine,
                                 const maths::Color& color, const LayerId& layer)
    : RenderObject(Culling::Off),
      line_num(lineCount > 0 ? lineCount : 0),
      vertex_num_per_line(verticesPerLine > 0 ? verticesPerLine : 0),
      vertex_count(line_num * vertex_num_per_line),
      layerID(layer),
      queue_(&queue) {
  const int colorSlot = PointColorSlot();
  FollowLayerCamera();
  vertexstream = OriginVertices(vertex_count);
  indexstream = SegmentsOfLines(line_num, vertex_num_per_line);
  PushMaterialAndMesh(kMaterial, tamrixcore::RM_LINES, vertexstream, indexstream);
  CreateRenderResource("LineStripRender");
  if (render) render->SetParameter(colorSlot, value::Value(color));
}

void LineStripRender::FollowLayerCamera() {
  if (std::shared_ptr<CameraNode> camera = queue_->GetCamera(layerID)) {
    SetSequence(camera->GetSequence());
    cameraMissing_ = false;
    return;
  }
  // The flag limits the error to one per gap: missing, missing, found, missing logs twice, as
  // finding the camera clears it.
  if (cameraMissing_) return;
  cameraMissing_ = true;
  core::ERROR("LineStripRender: the render queue has no camera for the layer " + layerID.Shown());
}

void LineStripRender::Update(const tamrixcore::VertexStreamPtr& stream) {
  FollowLayerCamera();
  // The member `vertexstream` keeps the stream built at construction, not the one drawn now. A
  // null stream still lets the sequence follow the camera.
  if (render && stream) render->ChangeVertexBuffer(stream);
}

}  // namespace glimmora::render
