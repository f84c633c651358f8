#pragma once

#include "runtime/runtime_fwd.h"
// The page's modules as scripts `require` them, each a table over the runtime's one object of the
// module, its operations typed by their signatures (a colon call's receiver is passed over):
//   assets/script/videocutter/android_ios_video_cutter, assets/script/videocutter/windows_video_cutter
//     Initialize(camera, folder, pattern, pointfile), Update(dt), GetVideoTexture(), SetTexture(size, id);
//   assets/script/videocutter/video_cutter
//     the same four, on the source the selector chose at its first use (none: they do nothing);
//   assets/script/audio/audio_stretch
//     Initialize, CreartAudioStretch, SetParam, Start, Stop, Clear;
//   assets/script/audio/audio_record
//     Initialize, CreartAudioRecord, StartRecord, StopRecord, Clear;
//   assets/script/smartEnhanceProxy
//     Init(camera), IsInit(), Enable(level, shiftMs), Disable(), OnUpdated(deltaTs), and the states
//     DISABLE, TRANSITION and ENABLE.
// A camera is the camera component (what a camera wrapper's GetNode answers), a scene an engine scene.
namespace glimmora::pages::cutter {

void RegisterScriptModules(runtime::Runtime& runtime);

}  // namespace glimmora::pages::cutter
