#pragma once
// FlatCurves: the straight-line curves of a chain's keyed numbers, their keys laid out in one
// contiguous array for the frame loop. Each curve remembers the segment it was last evaluated in:
// frames run forward, so the next position lies in the same segment or a following one, reached by
// stepping on; a position behind the segment (a seek back) searches the keys again.
//
// A curve evaluates to exactly what tamrixcore::Curve::Evaluate gives for the same points, with the
// same arithmetic: the first key's value at or before it, the last key's at or beyond it, and between
// two neighbours a + (b - a) * ((p - pa) / (pb - pa)). Only curves whose every side is linear (and
// whose positions are finite) are taken; any other stays with its engine curve.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/tamrixcore/curve.h"

namespace glimmora::templates::quillmere {

class FlatCurves {
 public:
  using CurveId = std::uint32_t;

  // The curve's points, copied; absent (nothing added) for a curve without points or with a side
  // that is not straight.
  std::optional<CurveId> Add(const tamrixcore::Curve& curve);

  double Evaluate(CurveId id, double position) {
    Run& run = runs_[id];
    const Key* keys = keys_.data() + run.begin;
    if (position <= keys[0].position) return keys[0].value;
    if (position >= keys[run.count - 1].position) return keys[run.count - 1].value;
    // Here position lies in [first, last): the segment [s, s + 1] with keys[s] <= position < keys[s + 1].
    std::uint32_t s = run.cursor;
    if (position < keys[s].position) s = Search(run, position);
    while (keys[s + 1].position <= position) ++s;
    run.cursor = s;
    const Key& a = keys[s];
    const Key& b = keys[s + 1];
    return a.value + (b.value - a.value) * ((position - a.position) / (b.position - a.position));
  }

 private:
  struct Key {
    double position, value;
  };
  struct Run {
    std::uint32_t begin = 0, count = 0;
    std::uint32_t cursor = 0;  // the segment last used: keys begin + cursor and the one after it
  };
  // The segment of a position inside the run's range, by binary search.
  std::uint32_t Search(const Run& run, double position) const;

  std::vector<Key> keys_;
  std::vector<Run> runs_;
};

}  // namespace glimmora::templates::quillmere
