/*
 * Works out a decode's byte limit and counts charges against it, refusing for good once they pass
 * it.
 */
#include "core/bundle/decode_budget.h"

#include <algorithm>
#include <string>

#include "core/logging.h"
#include "runtime/runtime.h"

namespace glimmora::core::bundle {

std::uint64_t DecodeLimits::BudgetFor(std::size_t size) const {
  if (fixed_) return *fixed_;
  // By default 1,000 bytes give 32,000, so the floor of 1,048,576 wins; the factor takes over
  // above 32,768 bytes.
  return std::max(kDefaultFloor, factor_ * static_cast<std::uint64_t>(size));
}

DecodeBudget DecodeBudget::ForBuffer(std::size_t size) {
  return DecodeBudget(runtime::Current().Get<DecodeLimits>().BudgetFor(size));
}

bool DecodeBudget::Charge(std::uint64_t bytes) {
  if (exceeded_) return false;
  spent_ += bytes;
  if (spent_ <= limit_) return true;
  exceeded_ = true;
  ERROR("Bundle decoder: the decoded form passes the budget of " + std::to_string(limit_) +
        " bytes; nothing of the buffer is read");
  return false;
}

}  // namespace glimmora::core::bundle
