#pragma once
// GlyphTextNode: what the text wrappers (TextNode, SDFTextNode) share. A render node that draws a
// line of text as one mesh of glyph quads, with culling off, a unit scale that its CreateResource
// sets, and layer bounds kept in a bind box.
//
// Layer bounds: SetLayer(l) gives minimum -9 x 10^l and maximum -10 x 10^l and the box (1, minimum, 1)
// to (1, maximum, 1); SetLayerFix(position, scale) moves the box to (1, (minimum - z) / scale, 1) and
// (1, (maximum - z) / scale, 1). SetLayer comes first.
#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/glyph_mesh.h"
#include "render/nodes/render_node.h"

namespace glimmora::render {

class GlyphTextNode : public RenderNode {
 public:
  // A material attachment: its path and values by slot name.
  struct Pass {
    std::string material;
    std::vector<std::pair<std::string, value::Value>> values;
  };

  // The base's local scale becomes the unit scale times s.
  void SetLocalScale(float s);
  using RenderNode::SetLocalScale;
  void SetLayer(int layer);
  void SetLayerFix(const maths::vector3& position, float scale = 1.0f);
  // The node's unit scale, not the extent of the text.
  maths::vector3 GetSize() const { return unitScale; }

  float layerMinimum = 0.0f, layerMaximum = 0.0f;
  tamrixcore::BoundingBox bindBox;
  maths::vector3 unitScale{1.0f};

 protected:
  GlyphTextNode();
  // The passes in order, the mesh (vertices dynamic, indices static), the resource and the diffuse
  // texture; the unit scale becomes (1, 1, 1). False when the render refuses.
  bool BuildGlyphRender(const std::vector<Pass>& passes, const engine::GlyphMesh& mesh,
                        const tamrixcore::TexturePtr& texture);
};

}  // namespace glimmora::render
