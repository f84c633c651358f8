#include "filter/sparkle/sparkle_settings.h"

#include <cmath>
#include <string>

#include "core/logging.h"

namespace glimmora::filter {
namespace {

std::optional<double> NumberAt(const value::TablePtr& config, const char* key) {
  std::optional<double> number = config->rawget(key).asNumber();
  if (!number || !std::isfinite(*number))
    core::ERROR(std::string("blingbling: \"bling\".\"config\" lacks a number \"") + key + "\"");
  return number && std::isfinite(*number) ? number : std::nullopt;
}

std::optional<int> WholeAt(const value::TablePtr& config, const char* key) {
  std::optional<double> number = NumberAt(config, key);
  if (!number) return std::nullopt;
  if (*number < -1e9 || *number > 1e9) {
    core::ERROR(std::string("blingbling: \"bling\".\"config\".\"") + key + "\" is out of range");
    return std::nullopt;
  }
  return static_cast<int>(std::lround(*number));
}

}  // namespace

std::optional<SparkleSettings> ReadSparkleSettings(const value::TablePtr& config) {
  if (!config) return std::nullopt;
  SparkleSettings s;
  const auto patch = WholeAt(config, "patch_size");
  const auto size = WholeAt(config, "max_bling_size");
  const auto curve = NumberAt(config, "bling_size_curve_order");
  const auto count = WholeAt(config, "max_bling_num");
  const auto threshold = WholeAt(config, "intensity_threshold");
  const auto delta = WholeAt(config, "intensity_delta_threshold");
  const auto fraction = NumberAt(config, "neighbor_count_threshold");
  if (!patch || !size || !curve || !count || !threshold || !delta || !fraction) return std::nullopt;
  s = {*patch, *size, *curve, *count, *threshold, *delta, *fraction};
  const char* fault = nullptr;
  if (!SparkleConfig(s, 1, 1).IsUsable(&fault)) {
    core::ERROR(std::string("blingbling: \"bling\".\"config\": ") + fault);
    return std::nullopt;
  }
  return s;
}

blingeffect::BlingEffectConfig SparkleConfig(const SparkleSettings& s, int frameWidth, int frameHeight) {
  blingeffect::BlingEffectConfig config;
  config.SetFrameWidth(frameWidth);
  config.SetFrameHeight(frameHeight);
  config.SetPatchSize(s.patch_size);
  config.SetMaxBlingSize(s.max_bling_size);
  config.SetBlingSizeCurveOrder(s.bling_size_curve_order);
  config.SetMaxBlingNum(s.max_bling_num);
  config.SetIntensityThreshold(s.intensity_threshold);
  config.SetIntensityDeltaThreshold(s.intensity_delta_threshold);
  config.SetNeighborCountThreshold(s.neighbor_count_threshold);
  return config;
}

}  // namespace glimmora::filter
