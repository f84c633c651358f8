/*
 * Implements the typed reads, the comparison and the log text of a value held in a variant. The
 * variant's index doubles as the Kind, so an accessor answers null or nullopt when the value holds
 * another kind; only integers and numbers read as each other. ToText hands a stream to Write,
 * which calls itself for the items of lists and records.
 */
#include "platform/corelib/services/service_value.h"

#include <cmath>
#include <sstream>

namespace glimmora::corelib {

ServiceValue ServiceValue::agent(AgentPtr a) {
  // A null pointer becomes absent, so a value of kind Agent made here holds a real agent.
  if (!a) return {};
  // The index must match the place of AgentPtr in Storage and of Agent in Kind, because kind()
  // casts one to the other.
  return ServiceValue(Storage(std::in_place_index<7>, std::move(a)));
}

ServiceValue ServiceValue::payload(PayloadPtr p) {
  if (!p) return {};
  return ServiceValue(Storage(std::in_place_index<8>, std::move(p)));
}

bool ServiceValue::truthy() const noexcept {
  if (isAbsent()) return false;
  if (const bool* b = std::get_if<bool>(&data_)) return *b;
  // The integer 0, an empty string and an empty list all count as true.
  return true;
}

std::optional<bool> ServiceValue::asBoolean() const noexcept {
  if (const bool* b = std::get_if<bool>(&data_)) return *b;
  return std::nullopt;
}

std::optional<std::int64_t> ServiceValue::asInteger() const noexcept {
  if (const auto* i = std::get_if<std::int64_t>(&data_)) return *i;
  // 3.0 answers 3; 2.5, NaN and the infinities answer nullopt.
  if (const auto* d = std::get_if<double>(&data_)) {
    // Only values that an int64 holds exactly: 2^63 itself is out of range.
    if (std::isfinite(*d) && std::floor(*d) == *d && *d >= -9.2233720368547758e18 &&
        *d < 9.2233720368547758e18)
      return static_cast<std::int64_t>(*d);
  }
  return std::nullopt;
}

std::optional<double> ServiceValue::asNumber() const noexcept {
  if (const auto* d = std::get_if<double>(&data_)) return *d;
  // Beyond 2^53 a double cannot hold every integer: 9007199254740993 reads as 9007199254740992.
  if (const auto* i = std::get_if<std::int64_t>(&data_)) return static_cast<double>(*i);
  return std::nullopt;
}

const std::string* ServiceValue::asString() const noexcept {
  return std::get_if<std::string>(&data_);
}

const ServiceValues* ServiceValue::asList() const noexcept {
  return std::get_if<ServiceValues>(&data_);
}

const ServiceRecord* ServiceValue::asRecord() const noexcept {
  return std::get_if<ServiceRecord>(&data_);
}

AgentPtr ServiceValue::asAgent() const noexcept {
  const auto* a = std::get_if<AgentPtr>(&data_);
  return a ? *a : nullptr;
}

PayloadPtr ServiceValue::asPayload() const noexcept {
  const auto* p = std::get_if<PayloadPtr>(&data_);
  return p ? *p : nullptr;
}

const ServiceValue* ServiceValue::field(std::string_view key) const noexcept {
  const ServiceRecord* fields = asRecord();
  if (!fields) return nullptr;
  // A linear search in the given order: with a duplicate key the first field wins. The pointer is
  // valid only while the record is left unchanged.
  for (const auto& [k, v] : *fields)
    if (k == key) return &v;
  return nullptr;
}

bool operator==(const ServiceValue& a, const ServiceValue& b) noexcept {
  const bool numbers = (a.kind() == ServiceValue::Kind::Integer || a.kind() == ServiceValue::Kind::Number) &&
                       (b.kind() == ServiceValue::Kind::Integer || b.kind() == ServiceValue::Kind::Number);
  if (numbers) {
    // Two integers compare exactly, since as doubles 2^53 and 2^53 + 1 would be equal. A mixed
    // pair compares as doubles, so integer 1 equals number 1.0, and likewise inside lists and
    // records.
    if (a.kind() == b.kind() && a.kind() == ServiceValue::Kind::Integer)
      return *a.asInteger() == *b.asInteger();
    return *a.asNumber() == *b.asNumber();
  }
  return a.data_ == b.data_;  // lists and records by content, agents and payloads by identity
}

namespace {

void Write(std::ostream& out, const ServiceValue& value) {
  using Kind = ServiceValue::Kind;
  switch (value.kind()) {
    case Kind::Nil:
      out << "nil";
      break;
    case Kind::Boolean:
      out << (*value.asBoolean() ? "true" : "false");
      break;
    case Kind::Integer:
      out << *value.asInteger();
      break;
    case Kind::Number:
      // The stream's default precision keeps six significant digits: 0.1234567 is written
      // 0.123457, and 2.0 is written 2, just like the integer.
      out << *value.asNumber();
      break;
    case Kind::String:
      out << '"' << *value.asString() << '"';
      break;
    case Kind::List: {
      out << '[';
      const char* separator = "";
      for (const auto& item : *value.asList()) {
        out << separator;
        Write(out, item);
        separator = ", ";
      }
      out << ']';
      break;
    }
    case Kind::Record: {
      out << '{';
      const char* separator = "";
      for (const auto& [key, item] : *value.asRecord()) {
        out << separator << key << " = ";
        Write(out, item);
        separator = ", ";
      }
      out << '}';
      break;
    }
    case Kind::Agent:
      out << "agent";
      break;
    case Kind::Payload:
      out << "payload";
      break;
  }
}

}  // namespace

std::string ToText(const ServiceValue& value) {
  std::ostringstream out;
  Write(out, value);
  return out.str();
}

const ServiceValue& ServiceArg(const ServiceValues& args, std::size_t i) {
  // Lets the function answer a reference even past the end; otherwise the reference points into
  // args and lives no longer than that.
  static const ServiceValue absent;  // immutable
  return i < args.size() ? args[i] : absent;
}

}  // namespace glimmora::corelib
