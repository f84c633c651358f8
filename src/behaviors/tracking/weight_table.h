#pragma once
// WeightTable: expression weights by name, as the blendshape tracking keeps them. A name takes a slot
// the first time it is named (Slot) and keeps it; a slot holds a weight or none, and only names with
// a weight are in the table as readers see it (Weight, ForEach, the value form). Per-frame code
// resolves names to slots once and then works on slots.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "value/table.h"

namespace glimmora::behaviors::tracking {

class WeightTable {
 public:
  // The slot of a name, made (without a weight) when the name is new.
  std::size_t Slot(std::string_view name);
  std::optional<std::size_t> Find(std::string_view name) const;

  bool Has(std::size_t slot) const { return has_[slot]; }
  double Get(std::size_t slot) const { return values_[slot]; }
  // The weight, or nothing.
  std::optional<double> At(std::size_t slot) const {
    return has_[slot] ? std::optional<double>(values_[slot]) : std::nullopt;
  }
  void Set(std::size_t slot, double weight) {
    values_[slot] = weight;
    has_[slot] = true;
  }
  // The slot keeps its name and loses its weight.
  void Clear(std::size_t slot) { has_[slot] = false; }

  std::optional<double> Weight(std::string_view name) const;
  void Set(std::string_view name, double weight) { Set(Slot(name), weight); }

  std::size_t SlotCount() const { return names_.size(); }
  const std::string& NameOf(std::size_t slot) const { return names_[slot]; }
  // The names with a weight and their weights, in the order the names were first named.
  void ForEach(const std::function<void(std::size_t slot, const std::string& name, double weight)>& f) const;
  std::size_t WeightCount() const;
  // name -> weight, the names with a weight.
  value::TablePtr ToTable() const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::vector<std::string> names_;
  std::vector<double> values_;
  std::vector<std::uint8_t> has_;  // bytes, not bits: read for every weight of a frame
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
};

}  // namespace glimmora::behaviors::tracking
