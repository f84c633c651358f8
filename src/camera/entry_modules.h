#pragma once
// The entry modules built so far: each binds the host entries it serves into `main`. A feature
// module of its own (beauty, makeup, filters, the package load chain...) plugs in the same way,
// with CameraEntry::Bind, and takes its entries away from the absent-feature answers.
namespace glimmora::camera {

class CameraEntry;

// RegisterCallback, CallbackFunction and Exec (outside editor mode).
void BindRegistryEntries(CameraEntry& entry);
// Initialize, Exit, SyncUpdate, Update, Ontime, Timespan, OnTouch and OnKeyboard: start-up of the
// scene, main camera, render queue and feature modules (the sticker system installed, the others
// absent until built), the frame loop in its fixed order and the input events.
void BindFrameEntries(CameraEntry& entry);
// OnRecordStart, OnRecordStop, UserCall and PushResponse.
void BindRecordEntries(CameraEntry& entry);
// SetDebugPointShow, GetNewFaceLandMark, GetTriggerFlags, SetVideoTexture and ResetFaceDetector over
// the detection input.
void BindDetectionEntries(CameraEntry& entry);

// GlimmoraLoadResource, GlimmoraUnloadResource, GetStickerResult, ResetStickerEffect and
// ResetTimeline over the feature modules.
void BindLoadChainEntries(CameraEntry& entry);

// The beauty (face lift, sharpen, skin smoothing, face beauty, face reshape), makeup, filter,
// stylish-filter, background, output, video-template and runtime-control entries, and the beauty
// features' per-frame updates (entries/).
void BindFeatureEntries(CameraEntry& entry);

}  // namespace glimmora::camera
