/*
 * Turns a freely written field into a number or a vector: a value that converts is stored in the
 * caller's `last` and clears the field's mark in `told_`, while one that does not leaves `last` as
 * the answer, the mark keeping the warning from repeating every frame.
 */
#include "posteffect/skin/kinded_fields.h"

#include "platform/corelib/log.h"
#include "posteffect/effect.h"

namespace glimmora::posteffect {

// `last` is both fallback and store, so the caller must give it a usable value before the first
// call.
float KindedFields::Number(std::string_view name, const value::Value& field, float& last) {
  if (auto number = ScalarOf(field)) {
    Fits(name);
    return last = *number;
  }
  Misfit(name, "a number", field);
  return last;
}

maths::vector2 KindedFields::Vector2(std::string_view name, const value::Value& field, maths::vector2& last) {
  if (auto vector = Vector2Of(field)) {
    Fits(name);
    return last = *vector;
  }
  Misfit(name, "a two-component vector", field);
  return last;
}

void KindedFields::Misfit(std::string_view name, std::string_view wanted, const value::Value& field) {
  if (told_.contains(name)) return;
  told_.emplace(name);
  corelib::LogWarning("post effect " + effect_ + ": the field " + std::string(name) + " holds " +
                      std::string(value::KindName(field.kind())) + ", not " + std::string(wanted) +
                      "; the last good value stays in use");
}

void KindedFields::Fits(std::string_view name) {
  if (auto found = told_.find(name); found != told_.end()) told_.erase(found);
}

}  // namespace glimmora::posteffect
