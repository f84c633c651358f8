#pragma once
// The steps the sparkle effect and the sparkle behaviour share: the vertex room a build reserves,
// and one frame's detection drawn.
#include <cstdint>

#include "filter/sparkle/patch_image_creator.h"
#include "platform/blingeffect/bling_effect.h"
#include "platform/tamrixcore/sub_mesh.h"
#include "render/nodes/render_node.h"

namespace glimmora::filter {

// Room for `sparkles` billboards (six vertices each) of ATTRIBUTE_POSITION, ATTRIBUTE_COORDNATE0 and
// ATTRIBUTE_COORDNATE1, with ATTRIBUTE_COORDNATE2 too for two textures, two floats each, all zero.
tamrixcore::VertexStreamPtr BillboardRoom(std::int64_t sparkles, bool twoTextures);

// Reduces the frame, detects and draws: with a stream, the node shown as `show` says, the frame bound
// to FRAME_TEXTURE, the stream swapped in and the range set to its sparkles; without one (the
// detector refused the patch image), the node hidden.
void DrawSparkles(PatchImageCreator& creator, blingeffect::BlingEffect& detector, render::RenderNode& node,
                  tamrixcore::SubMesh& part, const tamrixcore::TexturePtr& frame, bool show);

}  // namespace glimmora::filter
