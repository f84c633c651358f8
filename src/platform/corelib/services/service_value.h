#pragma once
// ServiceValue: what crosses between the script thread and a worker service. Calls and answers carry
// copies: absent, booleans, whole numbers, numbers, texts, lists and records of these, the agent under
// which a service answers, and payloads (immutable data made on one side, such as decoded pixels).
//
// Every part is either a plain value or shared immutable data, so a value may be moved to another
// thread and read there while the sender goes on. Engine objects do not cross as such: a worker makes
// a payload, and the script side turns it into its engine object when the answer reaches it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "value/native_object.h"

namespace glimmora::corelib {

class ServiceAgent;
class ServiceValue;

using ServiceValues = std::vector<ServiceValue>;
// A record keeps its keys in the order they were given.
using ServiceRecord = std::vector<std::pair<std::string, ServiceValue>>;

// Immutable data handed across; made on one thread, read on the other.
class ServicePayload {
 public:
  virtual ~ServicePayload() = default;
  // Runs on the script thread when the value reaches it: the engine object the payload stands for
  // (null when it stands for none).
  virtual value::NativePtr MakeOnScriptThread() const = 0;
};

using AgentPtr = std::shared_ptr<const ServiceAgent>;
using PayloadPtr = std::shared_ptr<const ServicePayload>;

class ServiceValue {
 public:
  enum class Kind : std::uint8_t { Nil, Boolean, Integer, Number, String, List, Record, Agent, Payload };

  ServiceValue() = default;  // absent
  static ServiceValue boolean(bool b) { return ServiceValue(Storage(std::in_place_index<1>, b)); }
  static ServiceValue integer(std::int64_t i) { return ServiceValue(Storage(std::in_place_index<2>, i)); }
  static ServiceValue number(double d) { return ServiceValue(Storage(std::in_place_index<3>, d)); }
  static ServiceValue string(std::string s) {
    return ServiceValue(Storage(std::in_place_index<4>, std::move(s)));
  }
  static ServiceValue list(ServiceValues items) {
    return ServiceValue(Storage(std::in_place_index<5>, std::move(items)));
  }
  static ServiceValue record(ServiceRecord fields) {
    return ServiceValue(Storage(std::in_place_index<6>, std::move(fields)));
  }
  static ServiceValue agent(AgentPtr a);
  static ServiceValue payload(PayloadPtr p);

  Kind kind() const noexcept { return static_cast<Kind>(data_.index()); }
  bool isAbsent() const noexcept { return data_.index() == 0; }
  // Everything but absent and false.
  bool truthy() const noexcept;

  std::optional<bool> asBoolean() const noexcept;
  // Whole numbers, and numbers with an integral value.
  std::optional<std::int64_t> asInteger() const noexcept;
  std::optional<double> asNumber() const noexcept;
  const std::string* asString() const noexcept;
  const ServiceValues* asList() const noexcept;
  const ServiceRecord* asRecord() const noexcept;
  AgentPtr asAgent() const noexcept;
  PayloadPtr asPayload() const noexcept;
  template <class T>
  std::shared_ptr<const T> asPayloadOf() const noexcept {
    return std::dynamic_pointer_cast<const T>(asPayload());
  }

  // The field of a record, or null.
  const ServiceValue* field(std::string_view key) const noexcept;

  friend bool operator==(const ServiceValue& a, const ServiceValue& b) noexcept;

 private:
  using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, ServiceValues,
                               ServiceRecord, AgentPtr, PayloadPtr>;
  explicit ServiceValue(Storage s) : data_(std::move(s)) {}
  Storage data_;
};

// A text form for log lines: 1, 2.5, "text", [1, 2], {a = 1}, agent, payload.
std::string ToText(const ServiceValue& value);

// The argument at a position (0-based); absent past the end.
const ServiceValue& ServiceArg(const ServiceValues& args, std::size_t i);

}  // namespace glimmora::corelib
