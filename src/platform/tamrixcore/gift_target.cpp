// The framework's gift render target.
#include "platform/corelib/log.h"
#include "platform/tamrixcore/framework.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"

namespace glimmora::tamrixcore {

std::shared_ptr<RenderTargetEntity> Framework::GetGiftRT() {
  // A cached target that is no longer ready falls through and is replaced, so callers get the
  // current one by asking again.
  if (giftTarget_ && giftTarget_->isReady()) return giftTarget_;
  auto target = std::make_shared<RenderTargetEntity>();
  target->SetJobType(JT_SYNCHRONOUS);
  target->PushMetadata(
      std::make_shared<RenderTargetMetadata>(RT_RENDER_TARGET_2D, ST_SWAP_UNIQUE, viewport_, resolution_));
  if (!target->MakeTextureAttachment(TA_COLOR_0) || !target->CreateResource()) {
    corelib::ILogSystem::Instance().Error("Framework: the gift render target cannot be made");
    return nullptr;
  }
  // Kept only after both steps succeed, so a failed attempt is retried on the next ask.
  giftTarget_ = std::move(target);
  return giftTarget_;
}

void Framework::DropGiftRT() {
  // Released explicitly, since a holder of the shared pointer would keep the entity alive past the
  // reset.
  if (giftTarget_) giftTarget_->Release();
  giftTarget_.reset();
}

}  // namespace glimmora::tamrixcore
