#include "platform/gpu/frame_graph.h"

#include <algorithm>

namespace glimmora::gpu {
namespace {

bool Reads(const std::vector<uint64_t>& reads, const std::array<uint64_t, 3>& storages) {
  for (uint64_t s : storages)
    if (s != 0 && std::find(reads.begin(), reads.end(), s) != reads.end()) return true;
  return false;
}

bool SameStorageShape(const TargetFacts& a, const TargetFacts& b) {
  return a.width == b.width && a.height == b.height && a.colors == b.colors && a.format == b.format;
}

class Planner {
 public:
  explicit Planner(const std::vector<PassNode>& passes) : passes_(passes), decisions_(passes.size()) {}

  std::vector<PassDecision> Run() {
    // From the last pass back, so that a consumer's own destination is settled before a producer
    // is sent there.
    for (size_t j = passes_.size(); j-- > 1;)
      if (Continues(j - 1, j)) {
        decisions_[j - 1].into = static_cast<int>(j);
        decisions_[j].continues = true;
      }
    for (size_t i = passes_.size(); i-- > 0;) decisions_[i].culled = Unread(i);
    return decisions_;
  }

 private:
  // The pass whose rendering target a pass's final picture lands in.
  size_t Destination(size_t i) const {
    while (!passes_[i].has_effects && decisions_[i].into >= 0) i = static_cast<size_t>(decisions_[i].into);
    return i;
  }
  const TargetFacts& RenderingOf(size_t i) const {
    return passes_[i].has_effects ? passes_[i].rendering : passes_[i].target;
  }
  const std::array<uint64_t, 3>& RenderingStoragesOf(size_t i) const { return RenderingOf(i).attachments; }

  bool Continues(size_t a, size_t b) const {
    const PassNode& producer = passes_[a];
    const PassNode& consumer = passes_[b];
    if (consumer.copies == 0 || !consumer.whole || !producer.whole) return false;
    if (!producer.target.known || !producer.target.transient ||
        producer.target.attachments[0] != consumer.copies)
      return false;
    // The producer overwrites all it draws into (a clear, or a first copy over the whole target).
    if (!producer.clears_colour && producer.copies == 0) return false;
    const size_t destination = passes_[b].has_effects ? b : Destination(b);
    const TargetFacts& into = RenderingOf(destination);
    if (!into.known || into.storage == producer.target.storage) return false;
    if (!into.host && !SameStorageShape(producer.target, into)) return false;
    if (into.host && (producer.target.width != into.width || producer.target.height != into.height))
      return false;
    if (producer.needs_depth && !(producer.target.depth_stencil && into.depth_stencil)) return false;
    // An effect's lettered scratch targets may share the pixels of a lettered destination.
    if (producer.has_effects && into.transient) return false;
    // Nothing else samples the producer's picture, and the producer does not sample its new target.
    // Passes drawn before it count too: they read what it drew in the frame before (a past-frame
    // ring records a layer's picture before the layer draws).
    for (size_t k = 0; k < passes_.size(); ++k) {
      if (k == a) continue;
      if (Reads(passes_[k].reads, producer.target.attachments)) return false;
      if (k != b && Reads({passes_[k].copies}, producer.target.attachments)) return false;
    }
    if (Reads(producer.reads, RenderingStoragesOf(destination)) ||
        Reads({producer.copies}, RenderingStoragesOf(destination)))
      return false;
    return true;
  }

  bool Unread(size_t i) const {
    const PassNode& pass = passes_[i];
    if (pass.has_effects || decisions_[i].into >= 0 || decisions_[i].continues) return false;
    if (!pass.target.known || !pass.target.transient) return false;
    for (size_t k = 0; k < passes_.size(); ++k) {
      if (k == i || decisions_[k].culled) continue;
      if (Reads(passes_[k].reads, pass.target.attachments)) return false;
      if (!decisions_[k].continues && passes_[k].copies != 0 &&
          Reads({passes_[k].copies}, pass.target.attachments))
        return false;
    }
    return true;
  }

  const std::vector<PassNode>& passes_;
  std::vector<PassDecision> decisions_;
};

}  // namespace

std::vector<PassDecision> PlanPasses(const std::vector<PassNode>& passes) {
  return Planner(passes).Run();
}

}  // namespace glimmora::gpu
