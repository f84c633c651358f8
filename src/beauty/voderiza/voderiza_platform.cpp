/*
 * Tells phones from desktops and manages the Face detector in the runtime's registry, which the
 * behaviours of that runtime share.
 */
#include "beauty/voderiza/voderiza_platform.h"

#include <memory>

#include "core/global_flags.h"
#include "detection/segment/facecnndetect.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/videodecet.h"

namespace glimmora::beauty::voderiza {

// The editor flag is tested first, so an editor whose flags say phone still counts as a desktop.
bool IsPhone() {
  if (core::Flags().editor) return false;
  return core::Flags().Phone();
}

value::FunctionPtr MakeFaceJudge() {
  return value::MakeFunction("_NeedFaceDetect",
                             [](const value::Values&) { return value::Values{value::Bool(true)}; });
}

// The detector gets its type before it is registered, and the mark is set last, when detector and
// judge are both in place. Since the type is the key, the detector of the desktop layer
// constructed last is the one that stays.
void InstallFaceDetector(runtime::Runtime& runtime, const value::TablePtr& owner,
                         const value::FunctionPtr& judge) {
  constexpr std::int64_t kFace = detection_defined::detectType::Face;
  auto& registry = runtime.Get<detection::faceseg>();
  auto detector = std::make_shared<detection::facecnndetect>(runtime);
  detector->SetType(kFace);
  registry.RegisterSeg(kFace, std::move(detector));
  registry.RegisterSegJudgeFunc(kFace, value::Value(owner), judge);
  registry.SetSegMark(kFace, true);
}

void SwitchFaceDetector(runtime::Runtime& runtime, bool on) {
  runtime.Get<detection::faceseg>().SetSegMark(detection_defined::detectType::Face, on);
}

}  // namespace glimmora::beauty::voderiza
