#pragma once
// The detector settings of a package's "bling"."config": all seven are needed (patch_size,
// max_bling_size, bling_size_curve_order, max_bling_num, intensity_threshold,
// intensity_delta_threshold, neighbor_count_threshold); the detector's others keep their defaults.
#include <optional>

#include "platform/blingeffect/bling_effect_config.h"
#include "value/table.h"

namespace glimmora::filter {

// The detector's configuration with the seven set; its frame size is set for each frame size the
// detector is made for. Absent, with the missing or unfit one logged, when one lacks, is not a number,
// or makes a detector that cannot work (a patch below 1 pixel, a count outside 0 to 100000, a size
// below 1).
std::optional<blingeffect::BlingEffectConfig> ReadSparkleSettings(const value::TablePtr& config);

}  // namespace glimmora::filter
