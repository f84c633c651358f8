#pragma once
#include "core/value_names.h"
// How much one bundle decode may build.
//
// A bundle can name one stored text or entry from many places, so a small buffer may stand for a
// decoded form many times its size. Every decode of a buffer (an attribute map, the memory table, the
// JSON form) therefore runs against a budget: what it builds (texts, table entries, tables) is
// charged as it is made, and once the charges pass the budget the decode stops, logs why and gives
// nothing, so no reader ever sees a part of the tree. The budget of a buffer is a setting of the
// runtime (DecodeLimits, a service): a fixed number of bytes, or by default a multiple of the
// buffer's size with a floor for small buffers.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace glimmora::core::bundle {

// The runtime's setting (a service of the runtime).
class DecodeLimits {
 public:
  // A buffer may decode to this many times its own size...
  static constexpr std::uint64_t kDefaultFactor = 32;
  // ...and any buffer to at least this much.
  static constexpr std::uint64_t kDefaultFloor = std::uint64_t{1} << 20;

  // One budget for every buffer; none goes back to the default (factor times the size).
  void SetBudget(std::optional<std::uint64_t> bytes) { fixed_ = bytes; }
  void SetFactor(std::uint64_t factor) { factor_ = factor; }
  // The budget of a buffer of `size` bytes.
  std::uint64_t BudgetFor(std::size_t size) const;

 private:
  std::optional<std::uint64_t> fixed_;
  std::uint64_t factor_ = kDefaultFactor;
};

class DecodeBudget {
 public:
  explicit DecodeBudget(std::uint64_t limit) : limit_(limit) {}
  // The budget of a buffer of `size` bytes under the current runtime's DecodeLimits.
  static DecodeBudget ForBuffer(std::size_t size);

  // Adds what the decode now holds; false from the charge that passes the limit on (the first such
  // charge logs the refusal).
  bool Charge(std::uint64_t bytes);
  bool Exceeded() const { return exceeded_; }
  std::uint64_t Spent() const { return spent_; }
  std::uint64_t Limit() const { return limit_; }

 private:
  std::uint64_t limit_;
  std::uint64_t spent_ = 0;
  bool exceeded_ = false;
};

// What the decoded forms are charged, close to what an attribute map takes on the heap: a table, and
// one entry (key, value and their place in the index) beside the texts they hold. Bundles made by the
// writer decode to about 12 times their size with these charges (a tree of small nodes), so the
// default factor leaves room for every stored tree and refuses only forms that a buffer names many
// times over.
inline constexpr std::uint64_t kDecodedTableCost = 512;
inline constexpr std::uint64_t kDecodedEntryCost = 256;

}  // namespace glimmora::core::bundle
