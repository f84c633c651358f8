/*
 * Makes each stored text into a value once, keyed by the address of its characters in an
 * open-addressed table. Take charges the budget before Shared finds or makes the value; Count
 * charges alike but only marks the slot.
 */
#include "core/bundle/decoded_texts.h"

#include <cstdint>
#include <utility>

namespace glimmora::core::bundle {
namespace {

constexpr std::size_t kFirstSlots = 64;

std::size_t HashOf(const char* stored) {
  return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(stored) * 0x9E3779B97F4A7C15ull) >> 17);
}

}  // namespace

DecodedTexts::DecodedTexts(DecodeBudget& budget) : budget_(budget), slots_(kFirstSlots) {}

DecodedTexts::Slot& DecodedTexts::SlotOf(const char* stored) {
  const std::size_t mask = slots_.size() - 1;
  // The probe ends because a free slot always remains, and the mask wraps correctly because the
  // size is a power of two.
  for (std::size_t i = HashOf(stored) & mask;; i = (i + 1) & mask)
    if (slots_[i].stored == stored || !slots_[i].stored) return slots_[i];
}

void DecodedTexts::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  for (Slot& slot : old)
    if (slot.stored) SlotOf(slot.stored) = std::move(slot);
}

std::optional<Value> DecodedTexts::Take(std::string_view stored) {
  const bool made = stored.data() && SlotOf(stored.data()).stored != nullptr;
  // A 10-byte text costs 266 the first time and 10 on each repeat.
  if (!budget_.Charge(made ? stored.size() : stored.size() + kDecodedEntryCost)) return std::nullopt;
  return Shared(stored);
}

bool DecodedTexts::Count(std::string_view stored) {
  if (!stored.data()) return budget_.Charge(kDecodedEntryCost);
  Slot* slot = &SlotOf(stored.data());
  if (slot->stored) return budget_.Charge(stored.size());
  if (!budget_.Charge(stored.size() + kDecodedEntryCost)) return false;
  if (2 * (used_ + 1) > slots_.size()) {
    Grow();
    slot = &SlotOf(stored.data());
  }
  ++used_;
  slot->stored = stored.data();
  return true;
}

Value DecodedTexts::Shared(std::string_view stored) {
  if (!stored.data()) return Value("");
  Slot* slot = &SlotOf(stored.data());
  if (slot->stored) return slot->value;
  // With 64 slots the 33rd text doubles the table (2 * 33 > 64); growing moves the slots, so the
  // pointer is looked up again.
  if (2 * (used_ + 1) > slots_.size()) {
    Grow();
    slot = &SlotOf(stored.data());
  }
  ++used_;
  *slot = {stored.data(), Value(stored)};
  return slot->value;
}

}  // namespace glimmora::core::bundle
