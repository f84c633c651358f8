/*
 * Turns the tracks' frame ranges into a packed table: sorted split points, an offset per stretch,
 * and the covering track indices laid out behind those offsets. Build goes over the ranges twice,
 * first counting the entries of each stretch and then placing them, and both passes get a range's
 * stretches from the same lookup so that they agree. Search serves a frame that the cursor and its
 * neighbour do not hold.
 */
#include "templates/quillmere/covering_tracks.h"

#include <algorithm>
#include <limits>

namespace glimmora::templates::quillmere {
namespace {

bool Empty(const CoveringTracks::Range& range) {
  return range.last < range.first;
}

// The frame after the range's last; none when the range runs to the last frame there is.
bool EndBound(const CoveringTracks::Range& range, std::int64_t& bound) {
  // Adding 1 to the largest value would overflow, which is undefined for a signed integer.
  if (range.last == std::numeric_limits<std::int64_t>::max()) return false;
  bound = range.last + 1;
  return true;
}

}  // namespace

bool CoveringTracks::Build(const std::vector<Range>& ranges, std::size_t effects) {
  built_ = false;
  bounds_.clear();
  begins_.clear();
  tracks_.clear();
  on_.clear();
  cursor_ = 0;
  effects_ = effects;
  for (const Range& range : ranges) {
    if (Empty(range)) continue;
    bounds_.push_back(range.first);
    if (std::int64_t end = 0; EndBound(range, end)) bounds_.push_back(end);
  }
  std::sort(bounds_.begin(), bounds_.end());
  bounds_.erase(std::unique(bounds_.begin(), bounds_.end()), bounds_.end());
  const std::size_t stretches = bounds_.size() + 1;
  // A track covers the stretches from the one its first frame opens up to the one before its end.
  const auto opened = [&](std::int64_t bound) {
    // Stretch 0 lies before every bound, hence the 1 added. Ranges 0..9 and 5..14 give bounds 0,
    // 5, 10, 15, so the first range covers stretches 1 and 2: from opened(0) = 1 up to opened(10)
    // = 3.
    return static_cast<std::size_t>(std::lower_bound(bounds_.begin(), bounds_.end(), bound) -
                                    bounds_.begin()) +
           1;
  };
  const auto span = [&](const Range& range, std::size_t& from, std::size_t& to) {
    from = opened(range.first);
    std::int64_t end = 0;
    to = EndBound(range, end) ? opened(end) : stretches;
  };
  // Count first: nothing is kept for a chain whose lists are too long.
  std::vector<std::uint32_t> counts(stretches, 0);
  // The effect switches count towards the limit together with the track lists.
  std::size_t entries = stretches * effects;
  for (const Range& range : ranges) {
    if (Empty(range)) continue;
    std::size_t from = 0, to = 0;
    span(range, from, to);
    entries += to - from;
    if (entries > kMostEntries) {
      bounds_.clear();
      return false;
    }
    for (std::size_t s = from; s < to; ++s) ++counts[s];
  }
  begins_.resize(stretches + 1, 0);
  // Running sums: counts 0, 1, 2, 1, 0 become offsets 0, 0, 1, 3, 4, 4.
  for (std::size_t s = 0; s < stretches; ++s) begins_[s + 1] = begins_[s] + counts[s];
  tracks_.resize(begins_[stretches]);
  on_.assign(stretches * effects, 0);
  std::vector<std::uint32_t> next(begins_.begin(), begins_.end() - 1);
  for (std::size_t t = 0; t < ranges.size(); ++t) {
    const Range& range = ranges[t];
    if (Empty(range)) continue;
    std::size_t from = 0, to = 0;
    span(range, from, to);
    for (std::size_t s = from; s < to; ++s) {
      // Tracks are visited by rising index, which is what keeps each stretch's list in list order.
      tracks_[next[s]++] = static_cast<std::uint32_t>(t);
      if (range.effect < effects) on_[s * effects + range.effect] = 1;
    }
  }
  built_ = true;
  return true;
}

std::size_t CoveringTracks::Search(std::int64_t f) const {
  // The number of bounds at or before f is the stretch itself: with bounds 0, 5, 10, 15, frame 5
  // gives 2.
  return static_cast<std::size_t>(std::upper_bound(bounds_.begin(), bounds_.end(), f) - bounds_.begin());
}

}  // namespace glimmora::templates::quillmere
