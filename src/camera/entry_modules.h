#pragma once
// The entry modules built so far: each binds the host entries it serves into `main`. A feature
// module of its own (beauty, makeup, filters, the package load chain...) plugs in the same way,
// with CameraEntry::Bind, and takes its entries away from the absent-feature answers.
namespace glimmora::camera {

class CameraEntry;

// RegisterCallback, CallbackFunction and Exec (outside editor mode).
void BindRegistryEntries(CameraEntry& entry);
// Initialize, Exit, SyncUpdate, Update, Ontime, Timespan and OnKeyboard, in their least form: the
// frame time, the folding of the recording calls, the transaction centre's time-outs while a package
// is loaded, the worker services' answers and the profiler's frame count.
void BindFrameEntries(CameraEntry& entry);
// OnRecordStart, OnRecordStop, UserCall and PushResponse.
void BindRecordEntries(CameraEntry& entry);
// SetDebugPointShow, GetNewFaceLandMark, GetTriggerFlags, SetVideoTexture and ResetFaceDetector over
// the detection input.
void BindDetectionEntries(CameraEntry& entry);

}  // namespace glimmora::camera
