// The typed forms of the common host entries: each goes through CallEntry, so it reaches whatever
// module serves the entry, with the entry's debug hooks and profiler scope.
#include "camera/camera_entry.h"

namespace glimmora::camera {
namespace {

// Only the first value counts. No answer, an empty list and a first value that is not truthy all
// give false, so callers of the bool forms cannot tell an unserved entry from one that refused.
bool AnswersTrue(const std::optional<value::Values>& answer) {
  return answer && !answer->empty() && answer->front().truthy();
}

}  // namespace

bool CameraEntry::Initialize() {
  return AnswersTrue(CallEntry(feature::Entry::Initialize));
}

bool CameraEntry::Exit() {
  return AnswersTrue(CallEntry(feature::Entry::Exit));
}

// The answer is dropped, so a caller learns nothing of an entry that did not run.
void CameraEntry::SyncUpdate() {
  CallEntry(feature::Entry::SyncUpdate);
}

// Gives 0 when there is no answer, when the list is empty and when its first value is not a
// number; a real span of 0 looks the same.
double CameraEntry::Timespan() {
  const std::optional<value::Values> answer = CallEntry(feature::Entry::Timespan);
  if (!answer || answer->empty()) return 0;
  return answer->front().asNumber().value_or(0);
}

bool CameraEntry::GlimmoraLoadResource(const std::string& configPath) {
  return AnswersTrue(CallEntry(feature::Entry::GlimmoraLoadResource, {value::Value(configPath)}));
}

bool CameraEntry::GlimmoraUnloadResource() {
  return AnswersTrue(CallEntry(feature::Entry::GlimmoraUnloadResource));
}

// The ids travel as 64-bit whole numbers and the handler checks their range: with -1 or 4294967296
// it answers false, which comes back from here.
bool CameraEntry::AttachRenderTarget(std::int64_t fbo, std::int64_t texture) {
  return AnswersTrue(CallEntry(feature::Entry::AttachRenderTarget, {value::Int(fbo), value::Int(texture)}));
}

bool CameraEntry::SetVideoTexture(std::int64_t width, std::int64_t height, std::int64_t textureId,
                                  std::int64_t pixelFormat) {
  // The entry takes the size as one list argument with keys from 1, so 1280 by 720 becomes {1280,
  // 720}, followed by the texture id and the pixel format.
  value::TablePtr size = value::Table::Make();
  size->rawset(value::Int(1), value::Int(width));
  size->rawset(value::Int(2), value::Int(height));
  return AnswersTrue(CallEntry(feature::Entry::SetVideoTexture,
                               {value::Value(size), value::Int(textureId), value::Int(pixelFormat)}));
}

bool CameraEntry::SetStrengthForFilter(double strength) {
  return AnswersTrue(CallEntry(feature::Entry::SetStrengthForFilter, {value::Num(strength)}));
}

bool CameraEntry::OnRecordStart() {
  return AnswersTrue(CallEntry(feature::Entry::OnRecordStart));
}

bool CameraEntry::OnRecordStop() {
  return AnswersTrue(CallEntry(feature::Entry::OnRecordStop));
}

bool CameraEntry::UserCall(const value::Value& eventType, const value::Value& extraInfo) {
  return AnswersTrue(CallEntry(feature::Entry::UserCall, {eventType, extraInfo}));
}

// Returns nothing because the handler answers an empty list both for a response it passed on and
// for one it refused; a refusal shows only in the log.
void CameraEntry::PushResponse(std::int64_t requestType, std::int64_t requestId,
                               const std::string& jsonData) {
  CallEntry(feature::Entry::PushResponse,
            {value::Int(requestType), value::Int(requestId), value::Value(jsonData)});
}

}  // namespace glimmora::camera
