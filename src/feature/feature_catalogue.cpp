#include "feature/feature_catalogue.h"

namespace glimmora::feature {

void FeatureCatalogue::Register(std::string_view slot, Maker maker) {
  makers_.insert_or_assign(std::string(slot), std::move(maker));
}

bool FeatureCatalogue::Has(std::string_view slot) const {
  return makers_.find(slot) != makers_.end();
}

std::unique_ptr<FeatureModule> FeatureCatalogue::Make(std::string_view slot,
                                                      runtime::Runtime& runtime) const {
  const auto found = makers_.find(slot);
  return found == makers_.end() || !found->second ? nullptr : found->second(runtime);
}

}  // namespace glimmora::feature
