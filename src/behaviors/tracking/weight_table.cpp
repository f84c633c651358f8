/*
 * Keeps names, weights and presence flags in three parallel vectors indexed by slot, with a hash
 * index leading from a name to its slot.
 */
#include "behaviors/tracking/weight_table.h"

namespace glimmora::behaviors::tracking {

std::size_t WeightTable::Slot(std::string_view name) {
  if (const auto it = index_.find(name); it != index_.end()) return it->second;
  const std::size_t slot = names_.size();
  // The three vectors and the index must grow together: with two names stored, a third gets slot 2
  // in each of them.
  names_.emplace_back(name);
  values_.push_back(0.0);
  has_.push_back(false);
  index_.emplace(names_.back(), slot);
  return slot;
}

std::optional<std::size_t> WeightTable::Find(std::string_view name) const {
  const auto it = index_.find(name);
  if (it == index_.end()) return std::nullopt;
  return it->second;
}

std::optional<double> WeightTable::Weight(std::string_view name) const {
  const std::optional<std::size_t> slot = Find(name);
  return slot ? At(*slot) : std::nullopt;
}

// The callback receives a reference into names_, so it must not add names to this table while the
// walk runs.
void WeightTable::ForEach(
    const std::function<void(std::size_t slot, const std::string& name, double weight)>& f) const {
  for (std::size_t s = 0; s < names_.size(); ++s)
    if (has_[s]) f(s, names_[s], values_[s]);
}

std::size_t WeightTable::WeightCount() const {
  std::size_t n = 0;
  for (std::uint8_t h : has_) n += h ? 1 : 0;
  return n;
}

value::TablePtr WeightTable::ToTable() const {
  value::TablePtr table = value::Table::Make();
  ForEach([&](std::size_t, const std::string& name, double weight) {
    table->rawset(value::Value(name), value::Num(weight));
  });
  return table;
}

}  // namespace glimmora::behaviors::tracking
