/*
 * Reaches the host's gift and view proxies through the bridge module and turns a sub-window of the
 * host into a render target. The module and proxy are looked up again on each call and not kept.
 * The two flags only limit the warnings, so a proxy that turns up after a warning is still used.
 */
#include "pages/shell/host_views.h"

#include <memory>

#include "core/logging.h"
#include "pages/shell/host_target.h"
#include "platform/host/dovrapp.h"

namespace glimmora::pages::shell {
namespace {}  // namespace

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

// Null when either the module or its view proxy is missing; both cases share one warning, and
// callers only need to test the result.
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
  // A window without a positive width and height is refused here, before its size is turned into
  // the target's dimensions; 640 by 0 counts as no window.
  if (!window || window->width <= 0 || window->height <= 0) {
    core::ERROR("the host opened no sub-window " + name);
    return nullptr;
  }
  const maths::vector2 size(static_cast<float>(window->width), static_cast<float>(window->height));
  tamrixcore::RenderTargetPtr target = MakeHostTarget(size, window->framebuffer, window->texture);
  // MakeHostTarget returns an object even when creation failed, so readiness has to be asked
  // before the target is handed out; callers see null for every failure.
  if (!target->isReady()) {
    core::ERROR("the sub-window " + name + " cannot be drawn into");
    return nullptr;
  }
  return target;
}

void HostViews::CloseSubWindow(const std::string& name) {
  if (host::OrvelViewProxy* views = Views()) views->DestorySubWindow(name);
}

}  // namespace glimmora::pages::shell
