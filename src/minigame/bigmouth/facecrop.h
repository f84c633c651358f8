#pragma once
// facecrop: a crop mesh over the camera picture: outline vertices and one centre vertex, a 16-bit
// index stream, a material, and the per-frame rewrite of the vertex positions (x and y only; z 0,
// w 1). The vertex stream holds the position (ATTRIBUTE_POSITION, four components) and the
// coordinate attribute ATTRIBUTE_COORDNATE1 (1 on the outline, 0 at the centre), both given as floats
// and stored as half floats. The vertex buffer is dynamic, the index buffer static.
//
// The overridables: the outline point count, the material path, the vertex and index fills and the
// frame's coordinates (GetFaceCoods); facecropmouth replaces them all.
#include <memory>
#include <string>
#include <vector>

#include "minigame/bigmouth/facetrigger.h"
#include "minigame/bigmouth/mouth_geometry.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::minigame::bigmouth {

class facecrop : public facetrigger {
 public:
  // Hidden, with the vertex stream's two attributes declared.
  facecrop(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);

  // Builds the streams (InitVertexAndIndex) and the render resource (CreateRenderResource).
  void Initialize();
  // Writes the frame's points into the positions from the first vertex and hands the stream on.
  void UpdateVertex();

  tamrixcore::VertexStreamPtr vertexStream;
  tamrixcore::IndicesStreamPtr indexStream;

 protected:
  virtual int GetOutlinePointCount() const { return 1; }
  virtual std::string GetMaterialPath() const { return {}; }
  virtual void FillVertices();
  virtual void FillIndices() {}
  // The frame's points into the list (left empty for none).
  virtual void GetFaceCoods(Points& points) { points.clear(); }

 private:
  void InitVertexAndIndex();
  void CreateRenderResource();

  Points points_;          // the frame's points, kept to reuse its room
  std::vector<float> xy_;  // their (x, y) pairs as the stream takes them
};

}  // namespace glimmora::minigame::bigmouth
