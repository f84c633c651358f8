#pragma once
// The quad of a template's base-video slice: the built-in quad (not flipped, hidden, not culled: the
// base-video shader places it in clip space) from an assembled material text, drawing over the whole
// view one cell of the template video's grid. Its uniform slots, registered when a quad is made:
// "TEXTURE_LOCATION" (row, column), "TEXTURE_SPLIT_INFO" (rows, columns), "TEXTURE_SIZE" (the video
// texture's pixel size) and TEXTURE_DIFFUSE (the video texture). The slices of the video and photo
// templates draw through it.
#include <memory>
#include <string>

#include "maths/maths.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/quad_node.h"

namespace glimmora::templates {

std::shared_ptr<render::QuadNode> MakeBaseVideoQuad(const std::string& name, const std::string& material);

// The cell's two values and, when there is one, the video texture and its size onto the quad.
void SetBaseVideoFrame(render::QuadNode& quad, const tamrixcore::TexturePtr& video, maths::vector2 location,
                       maths::vector2 split);

}  // namespace glimmora::templates
