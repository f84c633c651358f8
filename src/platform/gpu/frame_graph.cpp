#include "platform/gpu/frame_graph.h"

#include <algorithm>

namespace glimmora::gpu {
namespace {

bool Holds(const std::array<uint64_t, 3>& storages, uint64_t storage) {
  return storage != 0 && std::find(storages.begin(), storages.end(), storage) != storages.end();
}

bool SameStorageShape(const TargetFacts& a, const TargetFacts& b) {
  return a.width == b.width && a.height == b.height && a.colors == b.colors && a.format == b.format;
}

// Every storage's content is a version written by one pass and read by the passes after it up to
// the next pass that writes the storage again; the last version of the frame is also what the passes
// before the first writer read (a past-frame ring records a layer's picture before the layer draws).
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
  // What a pass draws into as the frame stands planned.
  bool Writes(size_t k, uint64_t storage) const {
    const PassDecision& decision = decisions_[k];
    if (decision.culled) return false;
    if (passes_[k].has_effects && Holds(passes_[k].rendering.attachments, storage)) return true;
    const TargetFacts& final_target =
        decision.into >= 0 ? RenderingOf(Destination(static_cast<size_t>(decision.into))) : passes_[k].target;
    return Holds(final_target.attachments, storage);
  }
  bool Samples(size_t k, uint64_t storage, bool with_copy) const {
    const PassNode& pass = passes_[k];
    // A pass that continues the one before draws no copy.
    if (with_copy && !decisions_[k].continues && pass.copies == storage) return true;
    return std::find(pass.reads.begin(), pass.reads.end(), storage) != pass.reads.end();
  }
  // Whether a pass other than `consumer` samples the version of `storage` that pass i writes; the
  // consumer may only copy it.
  bool ReadByOthers(size_t i, uint64_t storage, size_t consumer) const {
    const size_t n = passes_.size();
    for (size_t step = 1; step < n; ++step) {
      const size_t k = (i + step) % n;
      if (!decisions_[k].culled) {
        if (k == consumer ? Samples(k, storage, false) : Samples(k, storage, true)) return true;
      }
      if (Writes(k, storage)) break;
    }
    return false;
  }
  bool PictureReadByOthers(size_t i, size_t consumer) const {
    for (uint64_t storage : passes_[i].target.attachments)
      if (storage != 0 && ReadByOthers(i, storage, consumer)) return true;
    return false;
  }

  bool Continues(size_t a, size_t b) const {
    const PassNode& producer = passes_[a];
    const PassNode& consumer = passes_[b];
    if (consumer.copies == 0 || !consumer.whole || !producer.whole) return false;
    if (!producer.target.known || !producer.target.transient ||
        producer.target.attachments[0] != consumer.copies)
      return false;
    // The producer overwrites all it draws into (a clear, or a first copy over the whole target).
    if (!producer.clears_colour && producer.copies == 0) return false;
    const TargetFacts& into = RenderingOf(Destination(b));
    if (!into.known || into.storage == producer.target.storage) return false;
    if (!into.host && !SameStorageShape(producer.target, into)) return false;
    if (into.host && (producer.target.width != into.width || producer.target.height != into.height))
      return false;
    if (producer.needs_depth && !(producer.target.depth_stencil && into.depth_stencil)) return false;
    // An effect's lettered scratch targets may share the pixels of a lettered destination.
    if (producer.has_effects && into.transient) return false;
    // The producer does not sample where it would draw, and nothing but the consumer's copy samples
    // its picture.
    for (uint64_t storage : into.attachments)
      if (storage != 0 && Samples(a, storage, true)) return false;
    return !PictureReadByOthers(a, b);
  }

  bool Unread(size_t i) const {
    const PassNode& pass = passes_[i];
    if (pass.has_effects || decisions_[i].into >= 0 || decisions_[i].continues) return false;
    if (!pass.target.known || !pass.target.transient) return false;
    return !PictureReadByOthers(i, passes_.size());
  }

  const std::vector<PassNode>& passes_;
  std::vector<PassDecision> decisions_;
};

}  // namespace

std::vector<PassDecision> PlanPasses(const std::vector<PassNode>& passes) {
  return Planner(passes).Run();
}

}  // namespace glimmora::gpu
