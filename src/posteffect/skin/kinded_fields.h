#pragma once
// Fields that a skin effect reads as one fixed kind (a number, a two-component vector). A caller may
// write any value by name and the field keeps it; while it holds another kind the effect goes on
// with the last good value and logs that once for the field (again after the field has held its
// kind in between).
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "maths/maths.h"
#include "value/value.h"

namespace glimmora::posteffect {

class KindedFields {
 public:
  explicit KindedFields(std::string effect) : effect_(std::move(effect)) {}

  // The field as a number (a plain number or a one-component vector), else `last`; a good value
  // becomes the new `last`.
  float Number(std::string_view name, const value::Value& field, float& last);
  // The field as a two-component vector (or the first two of three or four), else `last`.
  maths::vector2 Vector2(std::string_view name, const value::Value& field, maths::vector2& last);

 private:
  void Misfit(std::string_view name, std::string_view wanted, const value::Value& field);
  void Fits(std::string_view name);

  std::string effect_;
  std::set<std::string, std::less<>> told_;
};

}  // namespace glimmora::posteffect
