#pragma once
// FlatCurves: the straight-line curves of a chain's keyed numbers laid out flat for the frame loop:
// the key positions in one contiguous array, the key values with the rise to the next key in another.
// Curves with the same key positions (the components of one parameter, parameters keyed at the same
// frames) share one set of positions, so that a frame finds the place of a position once for all of
// them: the segment it falls in and the fraction across it. Each set of positions remembers the segment
// it was last placed in: frames run forward, so the next position lies in the same segment or a
// following one, reached by stepping on; a position behind the segment (a seek back) searches the keys
// again.
//
// A curve evaluates to exactly what tamrixcore::Curve::Evaluate gives for the same points, with the
// same arithmetic: the first key's value at or before it, the last key's at or beyond it, and between
// two neighbours a + (b - a) * ((p - pa) / (pb - pa)), the rise b - a taken when the curve is added
// (the same subtraction, so the same bits) and the fraction computed once per set of positions. Only
// curves whose every side is linear (and whose positions are finite) are taken; any other stays with
// its engine curve.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/tamrixcore/curve.h"

namespace glimmora::templates::quillmere {

class FlatCurves {
 public:
  using CurveId = std::uint32_t;
  using TimesId = std::uint32_t;  // a set of key positions

  // Where a position falls on a set of key positions: held at key `key` (before the first key, at or
  // beyond the last), or between key `key` and the next at the fraction `t`.
  struct Place {
    std::uint32_t key = 0;
    bool held = true;
    double t = 0.0;
  };

  // The sets of positions so far; a curve added later shares its positions only with curves added
  // after this count was taken (one frame's places are found per range of sets).
  TimesId TimesCount() const { return static_cast<TimesId>(times_.size()); }
  // The curve's points, copied, its positions shared with a set from `shareFrom` on that holds the same
  // ones to the bit; absent (nothing added) for a curve without points or with a side that is not
  // straight.
  std::optional<CurveId> Add(const tamrixcore::Curve& curve, TimesId shareFrom = 0);
  TimesId TimesOf(CurveId id) const { return runs_[id].times; }

  Place Locate(TimesId id, double position) {
    Times& times = times_[id];
    const double* keys = positions_.data() + times.begin;
    const std::uint32_t last = times.count - 1;
    if (position <= keys[0]) return {0, true, 0.0};
    if (position >= keys[last]) return {last, true, 0.0};
    // Here position lies in [first, last): the segment [s, s + 1] with keys[s] <= position < keys[s + 1].
    std::uint32_t s = times.cursor;
    if (position < keys[s]) s = Search(times, position);
    while (keys[s + 1] <= position) ++s;
    times.cursor = s;
    return {s, false, (position - keys[s]) / (keys[s + 1] - keys[s])};
  }
  // The curve's value at a place found on its set of positions.
  double ValueAt(CurveId id, const Place& place) const { return ValueOfKeys(KeysOf(id), place); }
  // The same by where the curve's keys start (KeysOf), for a caller that keeps it.
  std::uint32_t KeysOf(CurveId id) const { return runs_[id].begin; }
  double ValueOfKeys(std::uint32_t keys, const Place& place) const {
    const Key& key = keys_[keys + place.key];
    return place.held ? key.value : key.value + key.rise * place.t;
  }
  double Evaluate(CurveId id, double position) { return ValueAt(id, Locate(runs_[id].times, position)); }

 private:
  struct Times {
    std::uint32_t begin = 0, count = 0;  // into positions_
    std::uint32_t cursor = 0;            // the segment last used: keys begin + cursor and the one after it
  };
  struct Key {
    double value = 0.0, rise = 0.0;  // the value, and the next key's value less it (0 for the last key)
  };
  struct Run {
    TimesId times = 0;
    std::uint32_t begin = 0;  // into keys_, as many as its set of positions holds
  };
  // The segment of a position inside the set's range, by binary search.
  std::uint32_t Search(const Times& times, double position) const;
  std::optional<TimesId> SharedTimes(const std::vector<tamrixcore::Curve::Point>& points, TimesId from) const;

  std::vector<double> positions_;
  std::vector<Times> times_;
  std::vector<Key> keys_;
  std::vector<Run> runs_;
};

}  // namespace glimmora::templates::quillmere
