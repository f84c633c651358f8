#pragma once
// ScriptGarbage: full collections of the runtime's script state, which the entries ask for when
// they let features go (a service of the runtime: Get<ScriptGarbage>()). A script host that keeps
// state of its own adds its collector; the count of collections asked for tells tests and the
// profiler when the entries collected.
#include <functional>
#include <vector>

namespace glimmora::feature {

class ScriptGarbage {
 public:
  void AddCollector(std::function<void()> collector) { collectors_.push_back(std::move(collector)); }
  void Collect() {
    ++collections_;
    for (const auto& collector : collectors_) collector();
  }
  int Collections() const { return collections_; }

 private:
  std::vector<std::function<void()>> collectors_;
  int collections_ = 0;
};

}  // namespace glimmora::feature
