/*
 * Carries one subtitle's attributes as plain values from SDFSubtitleNodeBehavior::StoreAttributes
 * to its RestoreAttributes. The constructor fills every field and the getters are const, so a
 * later state takes a new object, not an edit of this one.
 */
#pragma once
// SDFSubtitleCacheInfo: the snapshot of one subtitle's attributes, taken when the page enters its edit
// state and read back when the edit is rolled back.
#include <optional>
#include <string>
#include <utility>

#include "maths/maths.h"

namespace glimmora::scenefx {

inline constexpr const char* kSDFSubtitleCacheInfoPath = "scrs:behavior/sdf_subtitle_cache_info";

class SDFSubtitleCacheInfo {
 public:
  // Strings come in by value and are moved into the fields, so the snapshot doesn't follow later
  // changes of the subtitle.
  SDFSubtitleCacheInfo(std::string textStr, maths::vector2 position, double rotationZ, double scale,
                       std::string ttfPath, std::optional<maths::vector4> rgba, bool useGradient,
                       double startTs, double durationMs, std::string resourcePath)
      : textStr_(std::move(textStr)),
        position_(position),
        rotationZ_(rotationZ),
        scale_(scale),
        ttfPath_(std::move(ttfPath)),
        rgba_(rgba),
        useGradient_(useGradient),
        startTs_(startTs),
        durationMs_(durationMs),
        resourcePath_(std::move(resourcePath)) {}

  const std::string& GetTextStr() const { return textStr_; }
  const maths::vector2& GetPosition() const { return position_; }
  double GetRotationZ() const { return rotationZ_; }
  double GetScale() const { return scale_; }
  const std::string& GetTTFPath() const { return ttfPath_; }
  // The colour may be absent, and the gradient flag is independent of it.
  std::pair<std::optional<maths::vector4>, bool> GetColor() const { return {rgba_, useGradient_}; }
  // Start and length, not start and end: {1000, 2000} covers 1000 to 3000 ms.
  std::pair<double, double> GetTimeRange() const { return {startTs_, durationMs_}; }
  const std::string& GetResourcePath() const { return resourcePath_; }

 private:
  std::string textStr_;
  maths::vector2 position_;
  double rotationZ_, scale_;
  std::string ttfPath_;
  std::optional<maths::vector4> rgba_;
  bool useGradient_;
  double startTs_, durationMs_;
  std::string resourcePath_;
};

}  // namespace glimmora::scenefx
