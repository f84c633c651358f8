#pragma once
// The operations of the avatar app's entry main_vtuber (main_vtuber.h), with their flags: the frame
// callbacks and the keyboard run between the debug hooks by their own steps, so no operation is
// flagged as effect code here.
#include "feature/host_entry_table.h"

namespace glimmora::feature {

// clang-format off
#define GLIMMORA_VTUBER_MAIN_ENTRIES(X) \
  /* The host contract and the frame loop. */ \
  X(Initialize, kNone) \
  X(Exit, kNone) \
  X(SyncUpdate, kNone) \
  X(Update, kNone) \
  X(Ontime, kNone) \
  X(AfterRender, kNone) \
  X(OnResizeView, kNone) \
  X(AttachRenderTarget, kNone) \
  X(SetVideoTexture, kNone) \
  X(ThreadExit, kNone) \
  X(ScriptGC, kNone) \
  /* Scenes, configuration and avatar operations. */ \
  X(SwitchScene, kNone) \
  X(SetRootPath, kNone) \
  X(SetConfig, kNone) \
  X(SetConfigStr, kNone) \
  X(String2Config, kNone) \
  X(GetConfig, kNone) \
  X(GetConfigStr, kNone) \
  X(SetSignalFlag, kNone) \
  X(SwitchGameMode, kNone) \
  X(SwitchViewConfig, kNone) \
  X(SwitchModel, kNone) \
  X(PlayAnimation, kNone) \
  X(KneadFaceConfig, kNone) \
  X(EnterEditFaceMode, kNone) \
  X(ExitEditFaceMode, kNone) \
  X(KneadFace, kNone) \
  X(TakePhoto, kNone) \
  X(GetTextureStream, kNone) \
  X(SwitchCameraType, kNone) \
  X(Sleep, kNone) \
  X(SetTracking, kNone) \
  X(GetBlendShapeWeights, kNone) \
  X(GetBlendShapeNum, kNone) \
  X(GetVtuberSendingMsg, kNone) \
  X(PutVtuberReceivingMsg, kNone) \
  /* Touches, gestures and keys. */ \
  X(OnTouch, kNone) \
  X(VtuberHandleTouch, kNone) \
  X(OnKeyboard, kNone) \
  X(_DispatchVtuberTouchGesture, kNone) \
  X(_DispatchScreenRotation, kNone) \
  X(_DispatchTouchGesture, kNone)
GLIMMORA_PAGE_TABLE(VtuberMainEntry, GLIMMORA_VTUBER_MAIN_ENTRIES)
// clang-format on

}  // namespace glimmora::feature
