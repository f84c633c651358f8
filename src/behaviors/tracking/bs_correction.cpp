/*
 * Turns the parsed correction object into slot-indexed rules once, then applies those rules to a
 * WeightTable in place. CompileBsCorrection sorts the keys into ranges, symmetry pairs and
 * correlations, and the two Process functions walk the compiled lists. Both read and write the
 * same table, so an earlier rule's result is the input of a later one. The slots come from the
 * table given at compile time, so the rules must run on that same table.
 */
#include "behaviors/tracking/bs_correction.h"

#include <algorithm>
#include <cmath>

namespace glimmora::behaviors::tracking {
namespace {

using value::Table;
using value::Value;

std::optional<double> NumberAt(const Table& t, std::string_view key) {
  return t.rawget(key).asNumber();
}

// Having a slot does not mean the name has a weight, so the Process functions test Has before they
// read one.
std::optional<std::size_t> NameSlot(const Table& t, std::string_view key, WeightTable& table) {
  const std::string* name = t.rawget(key).asString();
  if (!name) return std::nullopt;
  return table.Slot(*name);
}

// An object of name -> number as (slot, number) in the object's order; entries that are not numbers
// are passed over.
std::vector<std::pair<std::size_t, double>> SlotNumbers(const Table& t, WeightTable& table) {
  std::vector<std::pair<std::size_t, double>> out;
  for (const auto& [key, v] : t) {
    const std::string* name = key.asString();
    const std::optional<double> n = v.asNumber();
    if (name && n) out.emplace_back(table.Slot(*name), *n);
  }
  return out;
}

BsRange RangeFrom(const Table& entry) {
  BsRange range;
  range.min_weight = NumberAt(entry, "min_weight").value_or(0.0);
  range.max_weight = NumberAt(entry, "max_weight").value_or(1.0);
  range.correct = NumberAt(entry, "correct").value_or(1.0);
  // Text other than "min" or "max" leaves use_avg at none, as a missing key does.
  if (const std::string* avg = entry.rawget("use_avg").asString()) {
    if (*avg == "min") range.use_avg = BsRange::UseAvg::min;
    if (*avg == "max") range.use_avg = BsRange::UseAvg::max;
  }
  return range;
}

void CompileSymmetry(const Table& list, BsCorrection& out, WeightTable& table) {
  for (const auto& [position, v] : list) {
    const Table* entry = v.tablePointer();
    const Table* pair = entry ? entry->rawget("pair").tablePointer() : nullptr;
    if (!pair || pair->length() != 2) continue;
    const std::string* a = pair->at(1).asString();
    const std::string* b = pair->at(2).asString();
    if (!a || !b) continue;
    // With both weights in 0 to 1 the difference is at most 1, so the default threshold of 2
    // averages the pair every time.
    out.symmetry.push_back({table.Slot(*a), table.Slot(*b), NumberAt(*entry, "threshold").value_or(2.0)});
  }
}

void CompileCorrelate(const Table& object, BsCorrection& out, WeightTable& table) {
  for (const auto& [key, v] : object) {
    const std::string* name = key.asString();
    const Table* rules = v.tablePointer();
    if (!name || !rules) continue;
    BsCorrelate c;
    c.slot = table.Slot(*name);
    c.mul = NameSlot(*rules, "mul", table);
    c.mul_reverse = NameSlot(*rules, "mul_reverse", table);
    c.equal = NameSlot(*rules, "equal", table);
    // A weighted_sum that is present but empty is still stored, and its sum of 0 then replaces the
    // weight.
    if (const Table* sum = rules->rawget("weighted_sum").tablePointer())
      c.weighted_sum = SlotNumbers(*sum, table);
    if (const Table* less = rules->rawget("less_plus").tablePointer())
      c.less_plus = SlotNumbers(*less, table);
    c.more_clamp = NumberAt(*rules, "more_clamp");
    out.correlate.push_back(std::move(c));
  }
}

}  // namespace

const BsRange* BsCorrection::RangeOf(std::string_view name) const {
  const auto it = ranges.find(std::string(name));
  return it == ranges.end() ? nullptr : &it->second;
}

BsCorrection CompileBsCorrection(const Table& config, WeightTable& table) {
  BsCorrection out;
  for (const auto& [key, v] : config) {
    const std::string* name = key.asString();
    const Table* entry = v.tablePointer();
    if (!name || !entry) continue;
    // These two keys are reserved, so a blendshape with either name cannot have a range.
    if (*name == "symmetry")
      CompileSymmetry(*entry, out, table);
    else if (*name == "correlate")
      CompileCorrelate(*entry, out, table);
    else
      out.ranges.insert_or_assign(*name, RangeFrom(*entry));
  }
  return out;
}

void ProcessSymmetry(const BsCorrection& correction, WeightTable& table) {
  for (const BsSymmetry& s : correction.symmetry) {
    if (!table.Has(s.a) || !table.Has(s.b)) continue;
    const double a = table.Get(s.a), b = table.Get(s.b);
    // Weights 0.2 and 0.6 with threshold 0.5 differ by 0.4, so both become 0.4. A difference equal
    // to the threshold changes nothing.
    if (std::abs(a - b) < s.threshold) {
      const double mean = (a + b) / 2.0;
      table.Set(s.a, mean);
      table.Set(s.b, mean);
    }
  }
}

void ProcessCorrelation(const BsCorrection& correction, WeightTable& table) {
  for (const BsCorrelate& c : correction.correlate) {
    if (!table.Has(c.slot)) continue;
    // The running value is w; the table keeps the old weight until the final Set. With 0.8 stored,
    // a mul weight of 0.5 gives 0.4, and a mul_reverse weight of 0.25 then gives 0.4 x 0.75 = 0.3.
    double w = table.Get(c.slot);
    if (c.mul && table.Has(*c.mul)) w *= table.Get(*c.mul);
    if (c.mul_reverse && table.Has(*c.mul_reverse)) w *= 1.0 - table.Get(*c.mul_reverse);
    if (c.weighted_sum) {
      // The sum starts at 0 in the name's own place, so the name itself contributes 0.
      double sum = 0.0;
      for (const auto& [slot, rate] : *c.weighted_sum)
        if (table.Has(slot) && slot != c.slot) sum += rate * table.Get(slot);
      // The sum replaces w, so the results of mul and mul_reverse are dropped.
      w = sum;
    }
    for (const auto& [slot, plus] : c.less_plus) {
      if (!table.Has(slot)) continue;
      // A limit on the name itself must use w, since the stored weight is out of date by now.
      const double other = slot == c.slot ? w : table.Get(slot);
      w = std::min(w, other + plus);
    }
    // Passing the limit jumps to 1 instead of stopping there: with more_clamp 0.7, 0.75 becomes 1
    // and 0.7 stays.
    if (c.more_clamp && w > *c.more_clamp) w = 1.0;
    if (c.equal && table.Has(*c.equal)) w = *c.equal == c.slot ? w : table.Get(*c.equal);
    table.Set(c.slot, MakeValid(w));
  }
}

}  // namespace glimmora::behaviors::tracking
