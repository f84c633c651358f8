#pragma once
// LineStripRender: L lines of V vertices each, drawn as line segments (RM_LINES, 32-bit indices)
// with "docs:material/pointrender_1.material", which takes the two-component positions as clip-space
// points and colours the lines with POINT_COLOR. Consecutive vertices of a line are joined (vertex j
// of line l is vertex l * V + j); lines are not joined to each other.
//
// The lines draw with the camera of a render-queue layer: the render takes that camera's sequence
// when it is made and again at every Update, so it follows the queue when the queue renumbers its
// cameras. The queue outlives the object (both belong to the runtime).
#include "maths/maths.h"
#include "render/objects/render_object.h"
#include "render/queue/render_layer.h"

namespace glimmora::render {

class RenderQueue;

class LineStripRender : public RenderObject {
 public:
  static constexpr const char* kMaterial = "docs:material/pointrender_1.material";

  LineStripRender(RenderQueue& queue, int lineCount, int verticesPerLine, const maths::Color& color,
                  const LayerId& layer);

  int line_num;
  int vertex_num_per_line;
  int vertex_count;
  LayerId layerID;
  tamrixcore::VertexStreamPtr vertexstream;
  tamrixcore::IndicesStreamPtr indexstream;

  // Moves to the layer camera's sequence, then draws the stream (laid out as the one built here: two
  // floats per vertex, vertex_count vertices).
  void Update(const tamrixcore::VertexStreamPtr& stream);

 private:
  // The layer camera's sequence; without a camera for the layer the render keeps its own (logged
  // once each time the camera goes missing).
  void FollowLayerCamera();
  RenderQueue* queue_;
  bool cameraMissing_ = false;
};

}  // namespace glimmora::render
