#pragma once
// Sound-level curves of the particle manipulators: a list of {offset, value} pairs ascending by
// offset, and the curve function that maps a volume through it. The default is the linear curve
// function; a script may hand its own function(volume, curve) instead.
//
//   const Curve curve = CurveOf(table).value();   // {{0, 1}, {0.5, 3}}
//   LinearCurve(0.25, curve);                      // 2
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "value/value.h"

namespace glimmora::minigame::manipulatepartical {

using Curve = std::vector<std::pair<double, double>>;

// Binary search among the offsets: an exact hit answers its value, a volume between two offsets the
// linear interpolation of their values, below the first offset the first value and above the last
// the last. An empty curve answers 0.
double LinearCurve(double volume, const Curve& curve);

// A curve as a script hands it: a list of two-number lists (or {offset=, value=} records). Absent,
// and logged with `who`, when it is no list or holds no pair.
std::optional<Curve> CurveOf(const value::Value& curve, const std::string& who);

// One registered curve: the curve as the script gave it (handed back to its own function) and
// parsed (for the linear function), and the script's function when it gave one.
struct CurveCallback {
  value::Value curve;
  Curve points;
  value::Value function;  // absent: the linear curve function

  // function(volume, curve); a script function that answers no number answers 0.
  double Evaluate(double volume) const;
};

}  // namespace glimmora::minigame::manipulatepartical
