#pragma once
// GlareEffectConfig: the settings of the glare detector (GlareEffect), one number each: the frame
// (the binary map's) size, the glare sizes and the spot areas in the map's pixels, and the most
// glares a frame gives. The detector copies the configuration when it is made.
namespace glimmora::blingeffect {

class GlareEffectConfig {
 public:
  void SetFrameWidth(float width) { frameWidth_ = width; }
  void SetFrameHeight(float height) { frameHeight_ = height; }
  void SetMaxBlingSize(float size) { maxBlingSize_ = size; }
  void SetMinBlingSize(float size) { minBlingSize_ = size; }
  void SetMaxBlingNum(int count) { maxBlingNum_ = count; }
  void SetMinDetectionArea(float area) { minDetectionArea_ = area; }
  void SetMaxDetectionArea(float area) { maxDetectionArea_ = area; }

  float GetFrameWidth() const { return frameWidth_; }
  float GetFrameHeight() const { return frameHeight_; }
  float GetMaxBlingSize() const { return maxBlingSize_; }
  float GetMinBlingSize() const { return minBlingSize_; }
  // The count as set; a negative one counts as 0.
  int GetMaxBlingNum() const { return maxBlingNum_ < 0 ? 0 : maxBlingNum_; }
  float GetMinDetectionArea() const { return minDetectionArea_; }
  float GetMaxDetectionArea() const { return maxDetectionArea_; }

 private:
  float frameWidth_ = 0;
  float frameHeight_ = 0;
  float maxBlingSize_ = 50;
  float minBlingSize_ = 25;
  int maxBlingNum_ = 80;
  float minDetectionArea_ = 3;
  float maxDetectionArea_ = 900;
};

}  // namespace glimmora::blingeffect
