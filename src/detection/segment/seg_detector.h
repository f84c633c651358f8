#pragma once
// SegDetector: the one contract of the detectors that the detector registry holds (facecnndetect for
// keypoints, facecnnseg for the portrait mask, haircnnseg for the hair mask and boxes). A detector
// owns one ML service shell and adds the effect's mark, the judges, the frame's stream and time, and
// the choice between running the shell now (fresh getters) and answering its last result (cached
// getters). What a kind of detector does not offer answers nothing (0 for GetCount).
#include <cstdint>
#include <optional>
#include <vector>

#include "detection/ml/results.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "value/function.h"
#include "value/value.h"

namespace glimmora::detection {

class SegDetector {
 public:
  virtual ~SegDetector() = default;

  virtual void SetType(std::int64_t key) = 0;
  virtual std::int64_t GetType() const = 0;
  // Adds a judge: `func` called with `obj`, asked by RunSeg whether a run is wanted this frame. Both
  // are held weakly: a judge whose function or object is gone is skipped.
  virtual void RegisterCnnSegJudgeFunc(const value::Value& obj, const value::FunctionPtr& func) = 0;
  // Initialises the shell at w x h when marked and not yet initialised.
  virtual void Initialize(int w, int h) = 0;
  virtual bool IsInitialize() const = 0;
  virtual void SetCnnSegMark(bool mark) = 0;
  virtual bool GetSegmentMark() const = 0;
  // Marked: keeps the frame's stream and time and arms one run.
  virtual void Update(const tamrixcore::PixelStreamPtr& stream, double frameTime) = 0;
  virtual void OnResizeView(int w, int h) = 0;
  // Marked: asks the judges in order; the first that answers exactly true re-arms the shell and runs
  // the fresh getter.
  virtual void RunSeg() = 0;

  virtual std::optional<MaskAnswer> GetSegTexture() { return std::nullopt; }
  virtual std::optional<MaskAnswer> GetCachedSegTexture() const { return std::nullopt; }
  virtual std::optional<KeypointAnswer> GetSegKeypointArray() { return std::nullopt; }
  virtual std::optional<KeypointAnswer> GetCachedSegKeypointArray() const { return std::nullopt; }
  virtual std::optional<MaskAnswer> GetSegTextureAndBox() { return std::nullopt; }
  virtual std::int64_t GetCount(std::int64_t /*dataType*/) { return 0; }
  virtual std::optional<std::vector<double>> GetData(std::int64_t /*index*/, std::int64_t /*dataType*/) {
    return std::nullopt;
  }
  virtual void SetExtraDetectFlag(std::int64_t /*flag*/) {}
};

}  // namespace glimmora::detection
