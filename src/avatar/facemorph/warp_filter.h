#pragma once
// WarpFilter: the full-target quad that draws one picture warped by a homography
// (warperspective.material: "TEXTURE0" the picture, "HOMOGRAPHYMAT" the 3 x 3 matrix that carries a
// picture point to its place in the output, "WIDTH" and "HEIGHT" the output size in pixels). The quad
// is a triangle strip over positions (1, 1), (-1, 1), (-1, -1), (1, -1) with texture coordinates
// (1, 1), (0, 1), (0, 0), (1, 0), indices 0, 1, 3, 2. Hidden at construction, without a sequence
// until one is set.
#include <memory>
#include <optional>

#include "maths/maths.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "render/nodes/render_node.h"

namespace glimmora::avatar::facemorph {

class WarpFilter {
 public:
  static constexpr const char* kMaterial = "docs:facemorph/material/warperspective.material";

  WarpFilter();
  WarpFilter(const WarpFilter&) = delete;
  WarpFilter& operator=(const WarpFilter&) = delete;

  void SetRenderSequence(int sequence);
  // "HOMOGRAPHYMAT", when a matrix is given.
  void SetHomoGraphyMatrix(const std::optional<maths::Matrix33>& matrix);
  // "TEXTURE0", when a texture is given.
  void SetTexture(const tamrixcore::TexturePtr& texture);
  // "WIDTH" and "HEIGHT".
  void SetSize(maths::vector2 size);
  void SetShow(bool show);
  // Destroys the node.
  void Clear();

  std::shared_ptr<render::RenderNode> renderNode;
  tamrixcore::VertexStreamPtr vtxStream;
  tamrixcore::IndicesStreamPtr idxStream;
};

}  // namespace glimmora::avatar::facemorph
