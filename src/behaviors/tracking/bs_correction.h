#pragma once
// The blendshape tracking's correction of tracked weights, read from its correction file (a JSON
// object; every key optional):
//
//   "<name>":    {"min_weight": 0, "max_weight": 1, "correct": 1, "use_avg": "min" | "max"}
//                a weight below the lower bound becomes 0, above the upper bound `correct`, between
//                them (w - lower) / (upper - lower) x correct; "min" raises the lower bound to the
//                tracker's average weight for the name when that is higher, "max" lowers the upper
//                bound to it when that is lower; with equal bounds the weight gives 0 ("min" and no
//                use_avg) or `correct` ("max"). Names the file does not list keep the raw weight.
//   "symmetry":  [{"pair": [a, b], "threshold": 2}]: a and b both become their mean when they differ
//                by less than the threshold (an entry whose pair is not exactly two names is skipped)
//   "correlate": {"<name>": {"mul": n, "mul_reverse": n, "weighted_sum": {n: rate}, "less_plus":
//                {n: number}, "more_clamp": number, "equal": n}}: the rules of one name apply in this
//                order; the names apply in the file's order (the order of the object's keys). Names
//                without a weight take no part in a rule.
//
// Every corrected or correlated weight is made valid: below 0 gives 0, above 1 gives 1, not a number
// gives 0. The file is compiled once against the weight table's slots (CompileBsCorrection).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "behaviors/tracking/weight_table.h"
#include "value/table.h"

namespace glimmora::behaviors::tracking {

struct BsRange {
  enum class UseAvg { none, min, max };
  double min_weight = 0.0, max_weight = 1.0, correct = 1.0;
  UseAvg use_avg = UseAvg::none;
};

struct BsSymmetry {
  std::size_t a = 0, b = 0;
  double threshold = 2.0;
};

struct BsCorrelate {
  std::size_t slot = 0;
  std::optional<std::size_t> mul, mul_reverse, equal;
  std::optional<std::vector<std::pair<std::size_t, double>>> weighted_sum;
  std::vector<std::pair<std::size_t, double>> less_plus;
  std::optional<double> more_clamp;
};

struct BsCorrection {
  std::unordered_map<std::string, BsRange> ranges;
  std::vector<BsSymmetry> symmetry;
  std::vector<BsCorrelate> correlate;

  // The range of a name, or null for a name the file does not list.
  const BsRange* RangeOf(std::string_view name) const;
};

// The file's object compiled over the table's slots (names new to the table get a slot without a
// weight). Entries of the wrong shape are passed over.
BsCorrection CompileBsCorrection(const value::Table& config, WeightTable& table);

// Below 0: 0, above 1: 1, not a number: 0.
inline double MakeValid(double weight) {
  if (std::isnan(weight)) return 0.0;
  return std::clamp(weight, 0.0, 1.0);
}

// One tracked weight through its range (null: the raw weight), given the tracker's average.
inline double CorrectBsWeight(const BsRange* range, double weight, double average) {
  if (!range) return weight;
  double lower = range->min_weight, upper = range->max_weight;
  const double top = range->correct;
  if (range->use_avg == BsRange::UseAvg::min) lower = std::max(lower, average);
  if (range->use_avg == BsRange::UseAvg::max) upper = std::min(upper, average);
  double w;
  if (weight < lower)
    w = 0.0;
  else if (weight > upper)
    w = top;
  else if (lower == upper)  // the weight equals both bounds
    w = range->use_avg == BsRange::UseAvg::max ? top : 0.0;
  else
    w = (weight - lower) / (upper - lower) * top;
  return MakeValid(w);
}
void ProcessSymmetry(const BsCorrection& correction, WeightTable& table);
void ProcessCorrelation(const BsCorrection& correction, WeightTable& table);

}  // namespace glimmora::behaviors::tracking
