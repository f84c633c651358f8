#pragma once
// CoveringTracks: which tracks of a keyframed chain cover each frame, worked out once from their
// ranges. The frames fall into stretches, split at every track's first frame and at the frame after
// its last: within a stretch the same tracks cover every frame. Each stretch keeps its covering tracks
// in list order and the switch of every effect (on exactly when one of them names it), so a frame only
// finds its stretch: the one it found last, the next one (frames run forward), or a search.
//
// The lists grow with tracks times stretches; a chain whose lists would take more than kMostEntries is
// not worked out (Build answers false) and its frames look at every track.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glimmora::templates::quillmere {

class CoveringTracks {
 public:
  static constexpr std::size_t kMostEntries = 65536;

  // A track's frames, both included (none when last < first), and the effect it switches on (below
  // `effects`).
  struct Range {
    std::int64_t first = 0, last = 0;
    std::uint32_t effect = 0;
  };
  // Works the stretches out for these tracks (their indices are their places in `ranges`) on a chain
  // of `effects` effects; false, keeping nothing, when the lists would be too long.
  bool Build(const std::vector<Range>& ranges, std::size_t effects);
  bool Built() const { return built_; }

  // The tracks covering a frame, in list order, and every effect's switch (1 on, 0 off).
  struct Stretch {
    const std::uint32_t* tracks = nullptr;
    std::size_t count = 0;
    const char* on = nullptr;
  };
  // Valid while the object lives and is not built again. Only for a built object.
  Stretch At(std::int64_t f) {
    const std::size_t s = StretchOf(f);
    const std::uint32_t begin = begins_[s];
    return {tracks_.data() + begin, begins_[s + 1] - begin, on_.data() + s * effects_};
  }

 private:
  // Stretch 0 holds the frames before the first bound, stretch s the frames from bound s - 1 up to
  // bound s, the last one the frames from the last bound on.
  std::size_t StretchOf(std::int64_t f) {
    std::size_t s = cursor_;
    if (!Holds(s, f)) {
      if (s + 1 < begins_.size() - 1 && Holds(s + 1, f))
        ++s;
      else
        s = Search(f);
      cursor_ = s;
    }
    return s;
  }
  bool Holds(std::size_t s, std::int64_t f) const {
    return (s == 0 || bounds_[s - 1] <= f) && (s == bounds_.size() || f < bounds_[s]);
  }
  std::size_t Search(std::int64_t f) const;

  bool built_ = false;
  std::vector<std::int64_t> bounds_;   // ascending, each once
  std::vector<std::uint32_t> begins_;  // per stretch, into tracks_, and the end of the last
  std::vector<std::uint32_t> tracks_;
  std::vector<char> on_;  // per stretch, one per effect
  std::size_t effects_ = 0;
  std::size_t cursor_ = 0;
};

}  // namespace glimmora::templates::quillmere
