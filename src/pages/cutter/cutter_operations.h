#pragma once
// The operations of the video-editing page main_cutter (main_cutter.h), with their flags: Initialize,
// the frame step, OnTouch, EnableSmartEnhance and the mix-effect and touch-magic operations run
// between the debug hooks; the subtitle, audio, video, render-target and response operations run
// without them. The registry comes from the page's shell table.
#include "feature/host_entry_table.h"

namespace glimmora::feature {

// clang-format off
#define GLIMMORA_CUTTER_MAIN_ENTRIES(X) \
  /* Lifecycle, frames and input. */ \
  X(Initialize, kEffectCode) \
  X(Exit, kNone) \
  X(SyncUpdate, kEffectCode) \
  X(Update, kEffectCode) \
  X(OnTouch, kEffectCode) \
  X(OnResizeView, kNone) \
  X(OnRecordStart, kNone) \
  X(SetVideoTexture, kNone) \
  X(AttachRenderTarget, kNone) \
  X(UpdateFrameIndexAndPts, kNone) \
  X(EnableSmartEnhance, kEffectCode) \
  X(PushResponse, kNone) \
  /* Mix effects. */ \
  X(SetMixeffect, kEffectCode) \
  X(RemoveLastMixeffect, kEffectCode) \
  X(SetCurMixeffectRange, kEffectCode) \
  X(ClearMixeffect, kEffectCode) \
  /* Touch magic. */ \
  X(SetTouchMagic, kEffectCode) \
  X(StartApplyTouchMagic, kEffectCode) \
  X(StopApplyTouchMagic, kEffectCode) \
  X(RemoveLastTouchMagic, kEffectCode) \
  X(ClearTouchMagic, kEffectCode) \
  X(SetParticleScale, kEffectCode) \
  X(SetParticleColor, kEffectCode) \
  X(GetParticleScale, kEffectCode) \
  X(GetParticleColor, kEffectCode) \
  X(StartPreviewTouchMagic, kEffectCode) \
  X(StopPreviewTouchMagic, kEffectCode) \
  X(StoreTouchMagicState, kEffectCode) \
  X(RestoreTouchMagicState, kEffectCode) \
  /* Subtitles. */ \
  X(SetDefaultFontPaths, kNone) \
  X(SetPadding, kNone) \
  X(EnterEditState, kNone) \
  X(ExitEditState, kNone) \
  X(AddSubtitle, kNone) \
  X(RemoveSubtitle, kNone) \
  X(RemoveAllSubtitles, kNone) \
  X(SetSubtitleVisible, kNone) \
  X(UpdateSubtitleResource, kNone) \
  X(UpdateSubtitleText, kNone) \
  X(UpdateSubtitleFontPath, kNone) \
  X(UpdateSubtitleTimeRange, kNone) \
  X(UpdateFontColor, kNone) \
  X(SetSubtitleFontPosition, kNone) \
  X(SetSubtitleFontRotation, kNone) \
  X(SetSubtitleFontScale, kNone) \
  X(GetSubtitleInfo, kNone) \
  X(SetSubtitleFontAlpha, kNone) \
  X(SetTopRenderOrder, kNone) \
  X(SetOriginRenderOrder, kNone) \
  /* Audio. */ \
  X(CreartAudioStretch, kNone) \
  X(AudioStretchSetParam, kNone) \
  X(AudioStretchStart, kNone) \
  X(AudioStretchStop, kNone) \
  X(AudioStretchClear, kNone) \
  X(CreartAudioRecord, kNone) \
  X(StartRecord, kNone) \
  X(StopRecord, kNone) \
  X(AudioRecordClear, kNone)
GLIMMORA_PAGE_TABLE(CutterMainEntry, GLIMMORA_CUTTER_MAIN_ENTRIES)
// clang-format on

}  // namespace glimmora::feature
