#pragma once
// The operations of the gift player's entry main_gift (main_gift.h), with their flags: the host-called
// gift operations, the start-up and the touch run between the debug hooks; the frame step brackets
// itself (SyncUpdate and Update alike).
#include "feature/host_entry_table.h"

namespace glimmora::feature {

// clang-format off
#define GLIMMORA_GIFT_MAIN_ENTRIES(X) \
  /* Lifecycle, frames and input. */ \
  X(Initialize, kEffectCode) \
  X(Exit, kNone) \
  X(SyncUpdate, kNone) \
  X(Update, kNone) \
  X(OnTouch, kEffectCode) \
  X(OnResizeView, kNone) \
  X(OnRecordStart, kNone) \
  /* The gift operations, each the gift manager's. */ \
  X(SetOutputTarget, kNone) \
  X(AddGift, kEffectCode) \
  X(RemoveGift, kEffectCode) \
  X(ReleaseAllGift, kEffectCode) \
  X(SetAttribute, kEffectCode) \
  X(PlayGift, kEffectCode) \
  X(PreviewGift, kEffectCode) \
  X(ZoomGift, kEffectCode) \
  X(RotateGift, kEffectCode) \
  X(ResetGift, kEffectCode) \
  X(CaptureGift, kEffectCode)
GLIMMORA_PAGE_TABLE(GiftMainEntry, GLIMMORA_GIFT_MAIN_ENTRIES)
// clang-format on

}  // namespace glimmora::feature
