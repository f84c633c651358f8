#include "pages/shell/host_views.h"

#include <cstdint>
#include <memory>

#include "core/logging.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::pages::shell {
namespace {

// A GL name of the host's, or 0 for one out of range.
std::uint32_t GlName(std::int64_t name) {
  return name > 0 && name <= std::int64_t{0xffffffff} ? static_cast<std::uint32_t>(name) : 0u;
}

}  // namespace

void HostViews::Capture(const host::PixelStreamPtr& stream) {
  host::Dovrapp* module = bridge_.Require();
  host::GiftInvokerProxy* gift = module ? module->GetGiftInvokerProxy() : nullptr;
  if (!gift) {
    if (!giftMissingLogged_)
      core::WARNING("the host offers no GiftInvokerProxy: the page's captures stay unsent");
    giftMissingLogged_ = true;
    return;
  }
  gift->onCaptureCallback(stream);
}

host::OrvelViewProxy* HostViews::Views() {
  host::Dovrapp* module = bridge_.Require();
  host::OrvelViewProxy* views = module ? module->GetOrvelViewProxy() : nullptr;
  if (!views && !viewsMissingLogged_) {
    core::WARNING("the host offers no OrvelViewProxy: the page opens no sub-window");
    viewsMissingLogged_ = true;
  }
  return views;
}

tamrixcore::RenderTargetPtr HostViews::OpenSubWindow(const std::string& name) {
  host::OrvelViewProxy* views = Views();
  if (!views) return nullptr;
  const std::optional<host::SubWindow> window = views->CreateSubWindow(name);
  if (!window || window->width <= 0 || window->height <= 0) {
    core::ERROR("the host opened no sub-window " + name);
    return nullptr;
  }
  const maths::vector2 size(static_cast<float>(window->width), static_cast<float>(window->height));
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetResourceMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, size, GlName(window->framebuffer), tamrixcore::ST_SWAP_UNIQUE));
  target->PushMetadata(std::make_shared<tamrixcore::TextureResourceMetadata>(size, GlName(window->texture)));
  if (!target->CreateResource()) {
    core::ERROR("the sub-window " + name + " cannot be drawn into");
    return nullptr;
  }
  return target;
}

void HostViews::CloseSubWindow(const std::string& name) {
  if (host::OrvelViewProxy* views = Views()) views->DestorySubWindow(name);
}

}  // namespace glimmora::pages::shell
