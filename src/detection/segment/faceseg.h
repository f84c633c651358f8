#pragma once
// faceseg: the detector registry, the one place through which effects switch the system's own
// detectors on and read their results (portrait and hair segmentation, iris keypoints, hand
// recognition and gesture classification, and face detection where faces do not come from the
// host). A service of the runtime: it holds one detector per type key (the segmentation keys of
// faceSegType and the detector types of detectType share the key space).
//
// The frame protocol: the detection source calls Initialize (w, h) and Update (stream, frameTime)
// every frame; a detector marked since the last frame is initialised at the next Initialize, and
// every marked, initialised detector is armed by Update. The camera entry then calls RunSegment when
// any detector is marked: detectors whose judges answer true run at once. Effects read fresh results
// (run now if still armed; at most one run per arming) or cached ones (never run).
//
// Operations on a key without a detector log "[<operation>] Seg No Found for <key>" (or "seg is nil
// for type" for GetCount and GetData) and answer nothing, 0 for GetCount.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "detection/segment/seg_detector.h"
#include "platform/corelib/profiler.h"
#include "runtime/runtime.h"

namespace glimmora::detection {

class faceseg {
 public:
  explicit faceseg(runtime::Runtime& runtime) : runtime_(runtime) {}

  // The standard set, each detector fresh: CNNSEG_FULL facecnnseg, CNNSEG_FULL_HAIR haircnnseg,
  // IrisDetection, HandRecognition and HandClassify facecnndetect, and Face facecnndetect when the
  // host flag _PLATFORM_WINDOWS or APP_QAM_ORVEL is set. A second call replaces every one.
  void RegisterAllSeg();
  // Stores the detector under the key, replacing the one there with its judges, mark and results.
  void RegisterSeg(std::int64_t type, std::shared_ptr<SegDetector> detector);
  void UnRegisterSeg(std::int64_t type, const std::shared_ptr<SegDetector>& detector);
  // The detector under a key, or null.
  std::shared_ptr<SegDetector> Find(std::int64_t type) const;

  void RegisterSegJudgeFunc(std::int64_t type, const value::Value& obj, const value::FunctionPtr& func);
  // Switches the detector on or off; marking does not initialise it, unmarking keeps it initialised.
  void SetSegMark(std::int64_t type, bool mark);
  // With a key: whether its detector is marked (false without one); without: whether any is.
  bool GetSegmentMark(std::optional<std::int64_t> type = std::nullopt) const;

  // From now on GetSegmentMark and RunSegment run in their profiler scopes ("faceseg:GetSegmentMark",
  // "faceseg:RunSegment"); null: without.
  void ProfileWith(corelib::OrvelProfiler* profiler) { profiler_ = profiler; }

  void Initialize(int w, int h);
  void Update(const tamrixcore::PixelStreamPtr& stream, double frameTime);
  void RunSegment();
  void OnResizeView(int w, int h);

  std::optional<MaskAnswer> GetSegTexture(std::int64_t type);
  std::optional<MaskAnswer> GetCachedSegTexture(std::int64_t type) const;
  std::optional<KeypointAnswer> GetSegKeypointArray(std::int64_t type);
  std::optional<KeypointAnswer> GetCachedSegKeypointArray(std::int64_t type) const;
  std::optional<MaskAnswer> GetSegTextureAndBox(std::int64_t type);
  std::int64_t GetCount(std::int64_t type, std::int64_t dataType);
  std::optional<std::vector<double>> GetData(std::int64_t type, std::int64_t index, std::int64_t dataType);
  // The size of the last Initialize; both absent before the first.
  std::pair<std::optional<int>, std::optional<int>> GetTexSize() const { return {w_, h_}; }
  void SetExtraDetectFlag(std::int64_t type, std::int64_t flag);

  // A fresh face detector under Face (on every platform): the old one and its service object go at
  // once; the new one is unmarked and has no judges.
  void ResetFaceDetector();

 private:
  // The detector under a key, or null after logging "<prefix><key>".
  SegDetector* Found(std::int64_t type, const char* prefix) const;
  template <class Detector>
  void RegisterFresh(std::int64_t type);

  runtime::Runtime& runtime_;
  corelib::OrvelProfiler* profiler_ = nullptr;
  std::map<std::int64_t, std::shared_ptr<SegDetector>> detectors_;
  std::optional<int> w_, h_;
};

}  // namespace glimmora::detection
