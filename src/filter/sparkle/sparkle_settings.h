#pragma once
// The detector settings of a package's "bling"."config": all seven are needed.
#include <optional>

#include "platform/blingeffect/bling_effect_config.h"
#include "value/table.h"

namespace glimmora::filter {

struct SparkleSettings {
  int patch_size = 0;
  int max_bling_size = 0;
  double bling_size_curve_order = 0.0;
  int max_bling_num = 0;
  int intensity_threshold = 0;
  int intensity_delta_threshold = 0;
  double neighbor_count_threshold = 0.0;
};

// The settings; absent, with the missing or unfit one logged, when one lacks, is not a number, or
// makes a detector that cannot work (a patch below 1 pixel, a count outside 0 to 100000, a size
// below 1).
std::optional<SparkleSettings> ReadSparkleSettings(const value::TablePtr& config);

// A configuration for a frame of that size, set in the order the detector is handed its settings:
// frame width and height, patch size, largest size, size curve, count, the three thresholds.
blingeffect::BlingEffectConfig SparkleConfig(const SparkleSettings& settings, int frameWidth,
                                             int frameHeight);

}  // namespace glimmora::filter
