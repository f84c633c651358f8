#pragma once
// ScriptGarbage: full collections of the runtime's script state, which the entries ask for when
// they let features go (a service of the runtime: Get<ScriptGarbage>()). A script host that keeps
// state of its own adds its collector; the count of collections asked for tells tests and the
// profiler when the entries collected. An entry may tune the collector's pace (its pause and step
// multiplier, in percent, as an incremental collector takes them); the runtime's own state has no
// incremental collector, so the tuning is kept for a script host to read.
#include <functional>
#include <vector>

namespace glimmora::feature {

class ScriptGarbage {
 public:
  struct Tuning {
    int pause = 200;
    int stepMultiplier = 100;
    friend bool operator==(const Tuning&, const Tuning&) = default;
  };
  void Tune(Tuning tuning) { tuning_ = tuning; }
  const Tuning& GetTuning() const { return tuning_; }

  void AddCollector(std::function<void()> collector) { collectors_.push_back(std::move(collector)); }
  void Collect() {
    ++collections_;
    for (const auto& collector : collectors_) collector();
  }
  int Collections() const { return collections_; }

 private:
  std::vector<std::function<void()>> collectors_;
  int collections_ = 0;
  Tuning tuning_{};
};

}  // namespace glimmora::feature
