#pragma once
// The two ways the lipstick behaviours read the faces. Desktops (the editor on any platform, Windows,
// and macOS outside the editor, which has no way of its own) run the Face detector themselves and use
// the 106 landmarks; phones (Android, iOS) get the landmarks and the 134 extra landmarks from the host
// and never switch the detector.
#include <cstdint>
#include <optional>

#include "beauty/landmark_frame_size.h"
#include "maths/maths.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::beauty::voderiza {

// Whether the host's flags say Android or iOS outside the editor.
bool IsPhone();

// The Face detector set-up of a desktop behaviour: a new keypoint detector of type Face in the
// detector registry (replacing the one there), with `owner` and its `judge` (the registry holds both
// weakly: the behaviour keeps them), switched on.
void InstallFaceDetector(runtime::Runtime& runtime, const value::TablePtr& owner,
                         const value::FunctionPtr& judge);
// The judge of a behaviour: `_NeedFaceDetect`, always true.
value::FunctionPtr MakeFaceJudge();
// The size of the frame the source's pixel landmarks refer to (landmark_frame_size.h).
using beauty::LandmarkFrameSize;

// Switches the Face detector; without one the registry reports it.
void SwitchFaceDetector(runtime::Runtime& runtime, bool on);

}  // namespace glimmora::beauty::voderiza
