#pragma once
// The operations of the VR player's entry main_vr (main_vr.h), with their flags: the start-up, the
// load and the unload run between the debug hooks as a whole; the frame step brackets only its
// frame work, after the clock.
#include "feature/host_entry_table.h"

namespace glimmora::feature {

// clang-format off
#define GLIMMORA_VR_MAIN_ENTRIES(X) \
  X(Initialize, kEffectCode) \
  X(SyncUpdate, kNone) \
  X(OnResizeView, kNone) \
  X(OnTouch, kNone) \
  X(OnKeyboard, kNone) \
  X(AttachRenderTarget, kNone) \
  X(AttachExtraRenderTarget, kNone) \
  X(GlimmoraLoadResource, kEffectCode) \
  X(GlimmoraUnloadResource, kEffectCode) \
  X(Exit, kNone)
GLIMMORA_PAGE_TABLE(VRMainEntry, GLIMMORA_VR_MAIN_ENTRIES)
// clang-format on

}  // namespace glimmora::feature
