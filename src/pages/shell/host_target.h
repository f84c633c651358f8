#pragma once
// The host's render target as a page takes it from AttachRenderTarget(fbo, texture): a 2D target of
// the given size over the host's frame buffer and texture, made. A GL name outside 1 to 2^32 - 1 is
// taken as 0 (none), never narrowed. Its colour attachment is the host's texture.
#include <cstdint>

#include "maths/maths.h"
#include "platform/tamrixcore/render_target_entity.h"

namespace glimmora::pages::shell {

// The GL name a host handed as a script number; 0 for what names none.
std::uint32_t HostGlName(std::int64_t name);

// The target, whether or not it could be made (isReady() tells).
tamrixcore::RenderTargetPtr MakeHostTarget(const maths::vector2& size, std::int64_t fbo,
                                           std::int64_t texture);

}  // namespace glimmora::pages::shell
