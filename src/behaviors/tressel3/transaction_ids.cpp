/*
 * Draws random ids until one is not pending in the transaction centre, and gives up after a fixed
 * number of tries.
 */
#include "behaviors/tressel3/transaction_ids.h"

#include <cmath>

#include "blueprint_events/transaction_center.h"
#include "core/helpers/shared_random.h"

namespace glimmora::behaviors::tressel3 {
namespace {

constexpr int kIdDraws = 10;

}  // namespace

std::int64_t FreeTransactionId(blueprint_events::TransactionCenter& centre, core::SharedRandom& random) {
  for (int i = 0; i < kIdDraws; ++i) {
    // A draw of 0.25 gives id 250000.
    const auto id = static_cast<std::int64_t>(std::ceil(random.Uniform() * 1000000.0));
    if (!centre.HasTransaction(id)) return id;
  }
  return -1;
}

}  // namespace glimmora::behaviors::tressel3
