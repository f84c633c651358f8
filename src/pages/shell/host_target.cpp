/*
 * Wraps GL names received from the host in a render target: the names are range-checked, attached
 * as metadata for the frame buffer and its texture, and the resource is then created from them.
 */
#include "pages/shell/host_target.h"

#include <memory>

#include "platform/tamrixcore/framework.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::pages::shell {

std::uint32_t HostGlName(std::int64_t name) {
  // The range is tested before the cast because the cast keeps only the low 32 bits: 4294967297
  // would turn into 1, a different object's name, where this gives 0.
  return name > 0 && name <= std::int64_t{0xffffffff} ? static_cast<std::uint32_t>(name) : 0u;
}

tamrixcore::RenderTargetPtr MakeHostTarget(const maths::vector2& size, std::int64_t fbo,
                                           std::int64_t texture) {
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetResourceMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, size, HostGlName(fbo)));
  target->PushMetadata(std::make_shared<tamrixcore::TextureResourceMetadata>(size, HostGlName(texture)));
  // Both metadata entries are pushed before this call, and its outcome is left for the caller to
  // ask.
  target->CreateResource();
  return target;
}

void HostOutput::TakeHostTarget(tamrixcore::Framework& framework, std::int64_t fbo, std::int64_t texture) {
  rendertarget = MakeHostTarget(framework.GetResolution(), fbo, texture);
  // Read from the target just stored, so the two members are replaced together and stay a pair.
  outputtexture = rendertarget->GetAttachment(tamrixcore::TA_COLOR_0);
}

}  // namespace glimmora::pages::shell
