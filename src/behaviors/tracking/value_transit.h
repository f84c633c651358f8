#pragma once
// ValueTransit: fades a set of values to their end values (0 unless given) over a time in seconds.
// Each frame the owner hands it the frame's input values with a TransitStatus:
//   START, END  the values follow their input (a fade can begin only after a START frame);
//   TRANSIT     fade the values out.
//
// UpdateValue(timespan, status, start[, end, default]):
//   1. the timer finished: TRANSIT after START begins a fade (Start: the current values become the
//      input, and each input key's pair (its input value, its end value or the default) replaces that
//      key's pair; the timer starts); TRANSIT after TRANSIT or END changes nothing (after a completed
//      fade the values hold the end values); START and END copy the input into the current values;
//   2. the timer runs: Update: the timer advances by the frame time and every key with a pair gets
//      start x (1 - p) + end x p, p the timer's progress; a fade, once begun, runs to its end;
//   3. the status is kept as the previous one.
//
// Values are lists of (key, value) in the caller's order; keys are any comparable type (names, or the
// slots of an owner's own table). Plain C++: not a registered type, never stored.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "behaviors/tracking/frame_timer.h"

namespace glimmora::behaviors::tracking {

enum class TransitStatus { START, END, TRANSIT };

template <class Key>
class BasicValueTransit {
 public:
  using Values = std::vector<std::pair<Key, double>>;

  explicit BasicValueTransit(double time) : timer_(time) {}

  void UpdateValue(double timespan, TransitStatus status, const Values& start, const Values* end = nullptr,
                   double defaultValue = 0.0) {
    if (timer_.Finished()) {
      if (status == TransitStatus::TRANSIT) {
        if (previous_ == TransitStatus::START) Start(start, end, defaultValue);
      } else {
        values_ = start;
      }
    } else {
      Update(timespan);
    }
    previous_ = status;
  }

  // The current values themselves.
  const Values& GetValue() const { return values_; }
  Values& GetValue() { return values_; }
  void SetValue(const Values& values) { values_ = values; }
  // The current value of a key, or nothing.
  std::optional<double> ValueOf(const Key& key) const {
    for (const auto& [k, v] : values_)
      if (k == key) return v;
    return std::nullopt;
  }

  void Start(const Values& start, const Values* end = nullptr, double defaultValue = 0.0) {
    values_ = start;
    for (const auto& [key, from] : start) {
      double to = defaultValue;
      if (end)
        for (const auto& [k, v] : *end)
          if (k == key) {
            to = v;
            break;
          }
      Pair* pair = PairOf(key);
      if (pair) {
        pair->from = from;
        pair->to = to;
      } else {
        pairs_.push_back({key, from, to});
      }
    }
    timer_.Start();
  }

  bool Finished() const { return timer_.Finished(); }

  void Update(double timespan) {
    timer_.Update(timespan);
    const double p = timer_.Progress();
    std::size_t hint = 0;
    for (const Pair& pair : pairs_) {
      const double v = pair.from * (1.0 - p) + pair.to * p;
      // The values usually hold the pairs' keys in the same order: look from where the last one was.
      std::size_t at = values_.size();
      for (std::size_t n = 0; n < values_.size(); ++n) {
        const std::size_t i = (hint + n) % values_.size();
        if (values_[i].first == pair.key) {
          at = i;
          break;
        }
      }
      if (at == values_.size()) {
        values_.emplace_back(pair.key, v);
      } else {
        values_[at].second = v;
        hint = at + 1;
      }
    }
  }

  TransitStatus PreviousStatus() const { return previous_; }
  const FrameTimer& Timer() const { return timer_; }

 private:
  struct Pair {
    Key key;
    double from, to;
  };
  Pair* PairOf(const Key& key) {
    for (Pair& pair : pairs_)
      if (pair.key == key) return &pair;
    return nullptr;
  }

  FrameTimer timer_;
  std::vector<Pair> pairs_;
  Values values_;
  TransitStatus previous_ = TransitStatus::START;
};

// The fade over names.
using ValueTransit = BasicValueTransit<std::string>;

}  // namespace glimmora::behaviors::tracking
