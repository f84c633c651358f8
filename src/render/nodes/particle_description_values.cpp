/*
 * Turns loosely typed description values into optionals, vectors and lists, so that callers can
 * pick their own defaults with value_or. The keyed readers look a value up in its owner and
 * tolerate a null owner; they report a wrong kind through WrongKind, except Flag, which stays
 * silent. Vectors are built on Number, so its finite check covers their components too. Lists are
 * indexed from 1.
 */
#include "render/nodes/particle_description_values.h"

#include <cmath>

#include "platform/corelib/log.h"

namespace glimmora::render::description {

namespace {

// A value given under `key` that is not of the kind the description takes there: said, and read as
// absent.
void WrongKind(std::string_view key, const value::Value& value, std::string_view wanted) {
  // A missing key is normal and gives no message. Callers rely on this and call here without first
  // telling absent from wrong.
  if (value.isAbsent()) return;
  const std::string_view kind = value::KindName(value.kind());
  // Picks the article for the message, such as "an object" but "a number".
  const bool vowel = !kind.empty() && std::string_view("aeiou").find(kind.front()) != std::string_view::npos;
  corelib::LogError("particle description: " + std::string(key) + " is " + (vowel ? "an " : "a ") +
                    std::string(kind) + ", not " + std::string(wanted) + "; it is left out");
}

}  // namespace

value::TablePtr Table(const value::TablePtr& owner, std::string_view key) {
  if (!owner) return nullptr;
  const value::Value value = owner->get(key);
  value::TablePtr table = value.asTable();
  if (!table) WrongKind(key, value, "an object or a list");
  return table;
}

std::optional<double> Number(const value::Value& value) {
  std::optional<double> n = value.asNumber();
  // NaN and infinities are dropped here, the one place that all real numbers of this reader pass
  // through.
  if (n && !std::isfinite(*n)) {
    corelib::LogError("particle description: " + std::to_string(*n) + " is not a finite number");
    return std::nullopt;
  }
  return n;
}

std::optional<double> Number(const value::TablePtr& owner, std::string_view key) {
  if (!owner) return std::nullopt;
  const value::Value value = owner->get(key);
  // The kind is checked here so that the message can name the key; the overload called below knows
  // just the value.
  if (!value.isAbsent() && !value.asNumber()) {
    WrongKind(key, value, "a number");
    return std::nullopt;
  }
  return Number(value);
}

std::optional<std::string> Text(const value::TablePtr& owner, std::string_view key) {
  const value::Value value = owner ? owner->get(key) : value::Value();
  const std::string* s = value.asString();
  if (!s) WrongKind(key, value, "a text");
  return s ? std::optional<std::string>(*s) : std::nullopt;
}

bool Flag(const value::TablePtr& owner, std::string_view key) {
  // A value that is not a boolean reads as false without a message.
  return owner && owner->get(key).asBoolean().value_or(false);
}

std::optional<maths::vector4> ListVector(const value::Value& value, int count) {
  value::TablePtr list = value.asTable();
  if (!list) return std::nullopt;
  maths::vector4 v(0.0f);
  // List entry i + 1 goes to component i: the list [2, 5] read with count 3 gives (2, 5, 0, 0).
  // Components past count stay 0, and a count above 4 is cut to 4.
  for (int i = 0; i < count && i < 4; ++i)
    v[i] = static_cast<float>(Number(list->get(value::Value::integer(i + 1))).value_or(0.0));
  return v;
}

std::optional<maths::vector4> FieldVector(const value::Value& value, int count) {
  value::TablePtr object = value.asTable();
  if (!object) return std::nullopt;
  constexpr const char* kFields[4] = {"x", "y", "z", "w"};
  maths::vector4 v(0.0f);
  // A field that is missing, of the wrong kind or not finite becomes 0, so one bad field does not
  // make the whole vector absent.
  for (int i = 0; i < count && i < 4; ++i)
    v[i] = static_cast<float>(Number(object, kFields[i]).value_or(0.0));
  return v;
}

std::optional<double> FieldN(const value::Value& value) {
  // A value that is not an object gives a null table, which the keyed Number answers with nothing.
  return Number(value.asTable(), "n");
}

std::vector<std::string> Texts(const value::Value& value) {
  std::vector<std::string> out;
  if (value::TablePtr list = value.asTable())
    for (std::int64_t i = 1; i <= list->length(); ++i) {
      const value::Value item = list->get(value::Value::integer(i));
      // Other kinds are dropped silently and the rest close up: ["a", 3, "b"] gives "a", "b", so
      // positions may differ from those in the description.
      if (const std::string* s = item.asString()) out.push_back(*s);
    }
  return out;
}

// Drops entries that are no integer in the same silent way as Texts.
std::vector<std::int64_t> Integers(const value::Value& value) {
  std::vector<std::int64_t> out;
  if (value::TablePtr list = value.asTable())
    for (std::int64_t i = 1; i <= list->length(); ++i)
      if (std::optional<std::int64_t> n = list->get(value::Value::integer(i)).asInteger()) out.push_back(*n);
  return out;
}

std::vector<value::TablePtr> Entries(const value::Value& value, std::string_view what) {
  std::vector<value::TablePtr> out;
  value::TablePtr list = value.asTable();
  if (!list) return out;
  // The message names the position counted from 1, as the list does. A skipped entry leaves no gap
  // in the result.
  for (std::int64_t i = 1; i <= list->length(); ++i) {
    if (value::TablePtr entry = list->get(value::Value::integer(i)).asTable())
      out.push_back(entry);
    else
      corelib::LogError("particle description: entry " + std::to_string(i) + " of " + std::string(what) +
                        " is not an object; it is skipped");
  }
  return out;
}

}  // namespace glimmora::render::description
