#pragma once
// UnbuiltFeatures: what a package asks of features this build does not hold. Each feature and key is
// said once per package load, as the warning "<feature> is not built: <key> ignored", so that an
// author sees why part of a package shows nothing (a service of the runtime).
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace glimmora::core {

class UnbuiltFeatures {
 public:
  // A package load begins: what was said for the last one may be said again.
  void BeginLoad() { said_.clear(); }
  // The package holds `key` of the unbuilt `feature`: the warning, once per load.
  void Ignore(std::string_view feature, std::string_view key);
  // How many warnings this load gave.
  std::size_t Count() const { return said_.size(); }

 private:
  std::set<std::pair<std::string, std::string>> said_;
};

}  // namespace glimmora::core
