#pragma once
// What the sparkle effect and the sparkle behaviour share: the vertex room a build reserves, the parts
// a build makes and tears down, and one frame's detection drawn.
#include <cstdint>
#include <memory>

#include "filter/sparkle/patch_image_creator.h"
#include "platform/blingeffect/bling_effect.h"
#include "platform/tamrixcore/sub_mesh.h"
#include "render/nodes/render_node.h"

namespace glimmora::filter {

// Room for `sparkles` billboards (six vertices each) of ATTRIBUTE_POSITION, ATTRIBUTE_COORDNATE0 and
// ATTRIBUTE_COORDNATE1, with ATTRIBUTE_COORDNATE2 too for two textures, two floats each, all zero.
tamrixcore::VertexStreamPtr BillboardRoom(std::int64_t sparkles, bool twoTextures);

// What a sparkle build holds: the patch pass, the detector, the node that draws the detector's
// billboards, the vertex room the node was made with and its drawn part.
struct SparkleParts {
  std::unique_ptr<PatchImageCreator> patch_creator;
  std::unique_ptr<blingeffect::BlingEffect> bling_creator;
  std::shared_ptr<render::RenderNode> rendernode;
  tamrixcore::VertexStreamPtr dummy_stream;
  tamrixcore::SubMeshPtr subMesh;

  // The patch pass of the configuration's frame and patch sizes (at `sequence`, on `layer`) and the
  // detector of the configuration.
  void MakeDetector(tamrixcore::Framework& framework, const blingeffect::BlingEffectConfig& config,
                    int sequence, tamrixcore::LayerMask layer = PatchImageCreator::kMaskLayer);
  // Reduces the frame, detects and draws: with a stream, the node shown as `show` says, the frame
  // bound to FRAME_TEXTURE, the stream swapped in and the range set to its sparkles; without one (the
  // detector refused the patch image), the node hidden.
  void Draw(const tamrixcore::TexturePtr& frame, bool show);
  // Destroys the node and clears the patch pass; nothing is held afterwards.
  void TearDown();
};

}  // namespace glimmora::filter
