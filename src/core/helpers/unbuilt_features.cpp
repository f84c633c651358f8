/*
 * Logs a warning the first time a pair of feature and key enters the set, and ignores repeats.
 */
#include "core/helpers/unbuilt_features.h"

#include "core/logging.h"

namespace glimmora::core {

void UnbuiltFeatures::Ignore(std::string_view feature, std::string_view key) {
  if (!said_.emplace(std::string(feature), std::string(key)).second) return;
  WARNING(std::string(feature) + " is not built: " + std::string(key) + " ignored");
}

}  // namespace glimmora::core
