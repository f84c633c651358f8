/*
 * Answers a package load with the result fixed at construction, and reads the package only to
 * report keys of the feature it stands in for.
 */
#include "feature/absent_feature.h"

#include "core/helpers/unbuilt_features.h"
#include "core/json/orvel_json.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::feature {

AbsentFeature::AbsentFeature(runtime::Runtime& runtime, std::string name, bool loadAnswer,
                             std::vector<std::string> packageKeys)
    : FeatureModule(std::move(name)),
      runtime_(runtime),
      loadAnswer_(loadAnswer),
      packageKeys_(std::move(packageKeys)) {}

bool AbsentFeature::LoadConfig(const std::string& configPath) {
  // Without keys there is nothing to report, so the file is not even loaded.
  if (packageKeys_.empty()) return loadAnswer_;
  const value::Value config = runtime_.Get<core::OrvelJson>().LoadJsonFile(configPath);
  // A config that is no table reports nothing and changes no answer.
  if (const value::TablePtr table = config.asTable())
    for (const std::string& key : packageKeys_)
      if (!table->rawget(key).isAbsent()) runtime_.Get<core::UnbuiltFeatures>().Ignore(Name(), key);
  return loadAnswer_;
}

}  // namespace glimmora::feature
