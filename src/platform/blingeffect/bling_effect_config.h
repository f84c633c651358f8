#pragma once
// BlingEffectConfig: the settings of the sparkle detector (BlingEffect). Every setting has a default
// (docs/formats.md lists them), so an owner passes only those it has; the detector copies the
// configuration when it is made.
namespace glimmora::blingeffect {

class BlingEffectConfig {
 public:
  void SetFrameWidth(int width) { frameWidth_ = width; }
  void SetFrameHeight(int height) { frameHeight_ = height; }
  void SetPatchSize(int size) { patchSize_ = size; }
  void SetMaxBlingSize(int size) { maxBlingSize_ = size; }
  void SetBlingSizeCurveOrder(double order) { curveOrder_ = order; }
  void SetMaxBlingNum(int count) { maxBlingNum_ = count; }
  void SetIntensityThreshold(int threshold) { intensityThreshold_ = threshold; }
  void SetIntensityDeltaThreshold(int delta) { intensityDeltaThreshold_ = delta; }
  void SetNeighborCountThreshold(double fraction) { neighborCountThreshold_ = fraction; }
  void SetBlingTextureNum(int count) { blingTextureNum_ = count; }
  void SetSecondTextureRatio(double ratio) { secondTextureRatio_ = ratio; }
  void SetBlingSizeMinScale(double scale) { minScale_ = scale; }
  void SetBlingSizeMaxScale(double scale) { maxScale_ = scale; }
  void SetBlingDuration(int frames) { blingDuration_ = frames; }
  void SetInstantBlingRatio(double ratio) { instantBlingRatio_ = ratio; }
  void SetManualBlend(int manual) { manualBlend_ = manual; }

  int GetFrameWidth() const { return frameWidth_; }
  int GetFrameHeight() const { return frameHeight_; }
  int GetPatchSize() const { return patchSize_; }
  int GetMaxBlingNum() const { return maxBlingNum_; }
  int GetMaxBlingSize() const { return maxBlingSize_; }
  double GetBlingSizeCurveOrder() const { return curveOrder_; }
  int GetIntensityThreshold() const { return intensityThreshold_; }
  int GetIntensityDeltaThreshold() const { return intensityDeltaThreshold_; }
  double GetNeighborCountThreshold() const { return neighborCountThreshold_; }
  int GetBlingTextureNum() const { return blingTextureNum_; }
  double GetSecondTextureRatio() const { return secondTextureRatio_; }
  double GetBlingSizeMinScale() const { return minScale_; }
  double GetBlingSizeMaxScale() const { return maxScale_; }
  int GetBlingDuration() const { return blingDuration_; }
  double GetInstantBlingRatio() const { return instantBlingRatio_; }
  int GetManualBlend() const { return manualBlend_; }

  // Whether the settings can be worked with: a frame and patches of at least 1 pixel, a count of 0 to
  // 100000, a size of at least 1, a duration of at least 1. False with the first fault in `fault`.
  bool IsUsable(const char** fault = nullptr) const;

 private:
  int frameWidth_ = 400;
  int frameHeight_ = 720;
  int patchSize_ = 5;
  int maxBlingSize_ = 110;
  double curveOrder_ = 3.0;
  int maxBlingNum_ = 120;
  int intensityThreshold_ = 80;
  int intensityDeltaThreshold_ = 30;
  double neighborCountThreshold_ = 0.8;
  int blingTextureNum_ = 1;
  double secondTextureRatio_ = 0.0;
  double minScale_ = 1.0;
  double maxScale_ = 1.0;
  int blingDuration_ = 1;
  double instantBlingRatio_ = 1.0;
  int manualBlend_ = 0;
};

}  // namespace glimmora::blingeffect
