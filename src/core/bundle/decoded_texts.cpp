#include "core/bundle/decoded_texts.h"

#include <string>

namespace glimmora::core::bundle {
namespace {

// Whether a copy of a text value points at the same characters (a shared text) or holds its own.
bool CopiesShareText() {
  const Value original(std::string(64, 'x'));
  const Value copy = original;  // NOLINT(performance-unnecessary-copy-initialization)
  return original.asString()->data() == copy.asString()->data();
}

}  // namespace

DecodedTexts::DecodedTexts(DecodeBudget& budget) : budget_(budget), copiesShare_(CopiesShareText()) {}

std::optional<Value> DecodedTexts::Take(std::string_view stored) {
  auto made = made_.find(stored.data());
  if (made != made_.end()) {
    if (!copiesShare_ && !budget_.Charge(stored.size())) return std::nullopt;
    return made->second;
  }
  if (!budget_.Charge(stored.size() + kDecodedEntryCost)) return std::nullopt;
  return made_.emplace(stored.data(), Value(stored)).first->second;
}

}  // namespace glimmora::core::bundle
