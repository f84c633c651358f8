/*
 * Keeps one detector per type key and forwards each request to the one registered there. The frame
 * calls walk the detectors in ascending key order, and mark and initialised state decide which
 * take part. A detector therefore has to be marked first, then pass Initialize, then Update for
 * its frame, before RunSegment or a fresh getter can yield a result. The texture and keypoint
 * getters answer nothing silently for an unknown key, whereas the setters, GetCount and GetData
 * log it.
 */
#include "detection/segment/faceseg.h"

#include <string>

#include "core/global_flags.h"
#include "core/logging.h"
#include "detection/segment/facecnndetect.h"
#include "detection/segment/facecnnseg.h"
#include "detection/segment/haircnnseg.h"
#include "detection_defined/defined.h"

namespace glimmora::detection {
namespace {

// Faces come from the in-engine detector on Windows and in the product build.
bool RegistersFace() {
  return core::Flags().On(core::Platform::Windows) || core::Flags().product;
}

// A getter of the detector, or nothing without one.
template <class Getter>
auto Ask(const std::shared_ptr<SegDetector>& detector, Getter getter) {
  using Result = decltype(((*detector).*getter)());
  // Result() is an empty optional, so callers cannot tell a missing detector from one that has no
  // result.
  return detector ? ((*detector).*getter)() : Result();
}

}  // namespace

template <class Detector>
void faceseg::RegisterFresh(std::int64_t type) {
  auto detector = std::make_shared<Detector>(runtime_);
  // Set before the detector can be found in the registry: facecnndetect serves several keys, so
  // the class alone does not tell its shell which detection is meant.
  detector->SetType(type);
  RegisterSeg(type, std::move(detector));
}

void faceseg::RegisterAllSeg() {
  using namespace detection_defined;
  RegisterFresh<facecnnseg>(faceSegType::CNNSEG_FULL);
  RegisterFresh<haircnnseg>(faceSegType::CNNSEG_FULL_HAIR);
  RegisterFresh<facecnndetect>(detectType::IrisDetection);
  RegisterFresh<facecnndetect>(detectType::HandRecognition);
  RegisterFresh<facecnndetect>(detectType::HandClassify);
  if (RegistersFace()) RegisterFresh<facecnndetect>(detectType::Face);
}

void faceseg::RegisterSeg(std::int64_t type, std::shared_ptr<SegDetector> detector) {
  // Refusing null here lets the loops over detectors_ call through every entry without a test.
  if (!detector) {
    core::ERROR("[RegisterSeg] no detector for " + std::to_string(type));
    return;
  }
  // This drops only the registry's reference to a previous detector; a pointer obtained earlier
  // from Find keeps that one alive, though no frame call reaches it any more.
  detectors_[type] = std::move(detector);
}

void faceseg::UnRegisterSeg(std::int64_t, const std::shared_ptr<SegDetector>&) {}

std::shared_ptr<SegDetector> faceseg::Find(std::int64_t type) const {
  auto it = detectors_.find(type);
  return it == detectors_.end() ? nullptr : it->second;
}

// The raw pointer lasts only as long as the registry keeps the detector, so use it at once and do
// not store it across a call that may register under the same key.
SegDetector* faceseg::Found(std::int64_t type, const char* prefix) const {
  auto it = detectors_.find(type);
  if (it != detectors_.end()) return it->second.get();
  core::ERROR(prefix + std::to_string(type));
  return nullptr;
}

void faceseg::RegisterSegJudgeFunc(std::int64_t type, const value::Value& obj,
                                   const value::FunctionPtr& func) {
  if (SegDetector* d = Found(type, "[RegisterSegJudgeFunc] Seg No Found for "))
    d->RegisterCnnSegJudgeFunc(obj, func);
}

void faceseg::SetSegMark(std::int64_t type, bool mark) {
  if (SegDetector* d = Found(type, "[SetSegMark] Seg No Found for ")) d->SetCnnSegMark(mark);
}

bool faceseg::GetSegmentMark(std::optional<std::int64_t> type) const {
  const auto scope = corelib::EnterScopeIf(profiler_, "faceseg:GetSegmentMark");
  if (type) {
    auto d = Find(*type);
    return d && d->GetSegmentMark();
  }
  for (const auto& [key, d] : detectors_)
    if (d->GetSegmentMark()) return true;
  return false;
}

void faceseg::Initialize(int w, int h) {
  w_ = w;
  h_ = h;
  // Unmarked detectors are filtered out before the call, so their unmarked hook does not run from
  // here. One already initialised is skipped even if w and h differ from last time; a new size
  // reaches it through OnResizeView.
  for (const auto& [key, d] : detectors_)
    if (d->GetSegmentMark() && !d->IsInitialize()) d->Initialize(w, h);
}

void faceseg::Update(const tamrixcore::PixelStreamPtr& stream, double frameTime) {
  // Running this after Initialize lets a detector initialised in a frame be armed in that same
  // frame.
  for (const auto& [key, d] : detectors_)
    if (d->GetSegmentMark() && d->IsInitialize()) d->Update(stream, frameTime);
}

void faceseg::RunSegment() {
  const auto scope = corelib::EnterScopeIf(profiler_, "faceseg:RunSegment");
  // A judge may register a detector while it runs: the detectors of this pass are taken first.
  std::vector<std::shared_ptr<SegDetector>> pass;
  // The copied shared pointers also keep a detector alive if a judge replaces it during the pass:
  // the old one still gets its turn, and the new one waits for a later pass.
  for (const auto& [key, d] : detectors_)
    if (d->GetSegmentMark() && d->IsInitialize()) pass.push_back(d);
  // A detector unmarked by an earlier judge is still in the list, but RunSeg tests the mark again
  // and returns.
  for (const auto& d : pass) d->RunSeg();
}

void faceseg::OnResizeView(int w, int h) {
  // Goes to unmarked and uninitialised detectors as well, unlike the other frame calls.
  for (const auto& [key, d] : detectors_) d->OnResizeView(w, h);
}

std::optional<MaskAnswer> faceseg::GetSegTexture(std::int64_t type) {
  // The shared pointer from Find lives until the call returns, so the detector survives being
  // replaced meanwhile.
  return Ask(Find(type), &SegDetector::GetSegTexture);
}

std::optional<MaskAnswer> faceseg::GetCachedSegTexture(std::int64_t type) const {
  return Ask(Find(type), &SegDetector::GetCachedSegTexture);
}

std::optional<KeypointAnswer> faceseg::GetSegKeypointArray(std::int64_t type) {
  return Ask(Find(type), &SegDetector::GetSegKeypointArray);
}

std::optional<KeypointAnswer> faceseg::GetCachedSegKeypointArray(std::int64_t type) const {
  return Ask(Find(type), &SegDetector::GetCachedSegKeypointArray);
}

std::optional<MaskAnswer> faceseg::GetSegTextureAndBox(std::int64_t type) {
  return Ask(Find(type), &SegDetector::GetSegTextureAndBox);
}

std::int64_t faceseg::GetCount(std::int64_t type, std::int64_t dataType) {
  SegDetector* d = Found(type, "[GetCount] seg is nil for type ");
  // A 0 may mean an unknown key, a detector that is not ready, a kind that does not count, or a
  // true count of zero.
  return d ? d->GetCount(dataType) : 0;
}

std::optional<std::vector<double>> faceseg::GetData(std::int64_t type, std::int64_t index,
                                                    std::int64_t dataType) {
  SegDetector* d = Found(type, "[GetData] seg is nil for type ");
  return d ? d->GetData(index, dataType) : std::nullopt;
}

void faceseg::SetExtraDetectFlag(std::int64_t type, std::int64_t flag) {
  if (SegDetector* d = Found(type, "[SetExtraDetectFlag] Seg No Found for ")) d->SetExtraDetectFlag(flag);
}

void faceseg::ResetFaceDetector() {
  // The stored w_ and h_ are not applied to the new detector; it gets its size from the first
  // Initialize after it is marked again.
  RegisterFresh<facecnndetect>(detection_defined::detectType::Face);
}

}  // namespace glimmora::detection
