/*
 * Reads the seven detector settings from a package table and returns them only when the detector's
 * own check accepts the set. NumberAt tests and logs a single value, WholeAt adds a range test and
 * rounding on top, and ReadSparkleSettings gathers the results.
 */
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
  // Tested before the conversion, so the result fits a 32-bit int, whose largest value is
  // 2147483647.
  if (*number < -1e9 || *number > 1e9) {
    core::ERROR(std::string("blingbling: \"bling\".\"config\".\"") + key + "\" is out of range");
    return std::nullopt;
  }
  // Halves round away from zero: 7.5 becomes 8 and -7.5 becomes -8.
  return static_cast<int>(std::lround(*number));
}

}  // namespace

std::optional<blingeffect::BlingEffectConfig> ReadSparkleSettings(const value::TablePtr& config) {
  if (!config) return std::nullopt;
  const auto patch = WholeAt(config, "patch_size");
  const auto size = WholeAt(config, "max_bling_size");
  const auto curve = NumberAt(config, "bling_size_curve_order");
  const auto count = WholeAt(config, "max_bling_num");
  const auto threshold = WholeAt(config, "intensity_threshold");
  const auto delta = WholeAt(config, "intensity_delta_threshold");
  const auto fraction = NumberAt(config, "neighbor_count_threshold");
  // All seven are read before this test, so one load logs every unfit key instead of stopping at
  // the first.
  if (!patch || !size || !curve || !count || !threshold || !delta || !fraction) return std::nullopt;
  blingeffect::BlingEffectConfig settings;
  settings.SetPatchSize(*patch);
  settings.SetMaxBlingSize(*size);
  settings.SetBlingSizeCurveOrder(*curve);
  settings.SetMaxBlingNum(*count);
  settings.SetIntensityThreshold(*threshold);
  settings.SetIntensityDeltaThreshold(*delta);
  settings.SetNeighborCountThreshold(*fraction);
  const char* fault = nullptr;
  // Finite numbers can still make an unusable detector, so the filled configuration is checked as
  // a whole.
  if (!settings.IsUsable(&fault)) {
    core::ERROR(std::string("blingbling: \"bling\".\"config\": ") + fault);
    return std::nullopt;
  }
  return settings;
}

}  // namespace glimmora::filter
