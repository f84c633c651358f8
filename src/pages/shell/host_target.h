#pragma once
// The host's render target as a page takes it from AttachRenderTarget(fbo, texture): a 2D target of
// the given size over the host's frame buffer and texture, made. A GL name outside 1 to 2^32 - 1 is
// taken as 0 (none), never narrowed. Its colour attachment is the host's texture.
//
// HostOutput: that target as a page keeps it, with its colour attachment, the page's output (null
// until the page's AttachRenderTarget takes one). A page that draws into the host's target derives
// from it beside its page.
#include <cstdint>

#include "maths/maths.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::pages::shell {

// The GL name a host handed as a script number; 0 for what names none.
std::uint32_t HostGlName(std::int64_t name);

// The target, whether or not it could be made (isReady() tells).
tamrixcore::RenderTargetPtr MakeHostTarget(const maths::vector2& size, std::int64_t fbo,
                                           std::int64_t texture);

struct HostOutput {
  // The host's target at the framework's resolution (MakeHostTarget), kept whether or not it could be
  // made, and its colour attachment.
  void TakeHostTarget(tamrixcore::Framework& framework, std::int64_t fbo, std::int64_t texture);

  tamrixcore::RenderTargetPtr rendertarget;
  tamrixcore::TexturePtr outputtexture;
};

}  // namespace glimmora::pages::shell
