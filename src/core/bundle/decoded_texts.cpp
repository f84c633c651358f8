#include "core/bundle/decoded_texts.h"

#include <string>

namespace glimmora::core::bundle {

DecodedTexts::DecodedTexts(DecodeBudget& budget) : budget_(budget) {}

std::optional<Value> DecodedTexts::Take(std::string_view stored) {
  auto made = made_.find(stored.data());
  if (made != made_.end()) {
    if (!budget_.Charge(stored.size())) return std::nullopt;
    return made->second;
  }
  if (!budget_.Charge(stored.size() + kDecodedEntryCost)) return std::nullopt;
  return made_.emplace(stored.data(), Value(stored)).first->second;
}

}  // namespace glimmora::core::bundle
