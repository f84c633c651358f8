#pragma once
// An off-screen target that keeps its own content (ST_SWAP_UNIQUE), of one size over the whole of
// it, with a colour texture attachment TA_COLOR_0 that later draws can sample: what past-frame rings
// and filter cameras draw into.
#include "maths/maths.h"
#include "platform/tamrixcore/attachment_description.h"
#include "platform/tamrixcore/render_target_entity.h"

namespace glimmora::render {

// The target, created; null (logged) when it cannot be made, as for an empty size.
tamrixcore::RenderTargetPtr MakeColorTextureTarget(const maths::vector2& size);

// The same target of the colour description's size, its attachment made as described, not yet
// created: the caller calls CreateResource and answers a failure in its own way.
tamrixcore::RenderTargetPtr DescribeColorTarget(const tamrixcore::TextureAttachmentDescription& colour);

}  // namespace glimmora::render
