#pragma once
// The transaction id a behaviour's host request goes under: up to ten draws of ceil(u x 1000000), u
// the runtime's shared random in [0, 1), until one is not pending in the centre; -1 when all ten are.
#include <cstdint>

#include "core/core_fwd.h"

namespace glimmora::blueprint_events {
class TransactionCenter;
}
namespace glimmora::behaviors::tressel3 {

std::int64_t FreeTransactionId(blueprint_events::TransactionCenter& centre, core::SharedRandom& random);

}  // namespace glimmora::behaviors::tressel3
