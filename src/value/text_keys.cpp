#include "value/text_keys.h"

#include <algorithm>
#include <string>

#include "runtime/runtime.h"

namespace glimmora::value {

TextKeys::~TextKeys() {
  for (const Slot& slot : slots_) TextPtr::Drop(slot.text);
}

TextPtr TextKeys::Intern(std::string_view text, std::size_t hash) {
  if (slots_.empty() || (count_ + 1) * 4 > slots_.size() * 3) MakeRoom();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (!slot.text) {
      TextPtr made = TextPtr::Make(std::string(text), hash);
      slot = {hash, TextPtr(made).Release()};
      ++count_;
      return made;
    }
    if (slot.hash == hash && SameText(slot.text->text(), text)) {
      TextPtr kept = TextPtr::Adopt(slot.text);
      TextPtr shared = kept;
      kept.Release();  // the set keeps its own owner
      return shared;
    }
  }
}

void TextKeys::Place(Slot slot) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = slot.hash & mask;
  while (slots_[i].text) i = (i + 1) & mask;
  slots_[i] = slot;
}

// Lets go of the texts nothing else holds, then grows the slots when they are still half full or
// more: a set that keeps being refilled with short-lived keys stays the size of what is alive.
void TextKeys::MakeRoom() {
  std::vector<Slot> kept;
  kept.reserve(count_);
  for (const Slot& slot : slots_) {
    if (!slot.text) continue;
    if (slot.text->owners() == 1)
      TextPtr::Drop(slot.text);
    else
      kept.push_back(slot);
  }
  std::size_t size = std::max<std::size_t>(64, slots_.size());
  while (kept.size() * 2 >= size) size *= 2;
  slots_.assign(size, Slot{});
  count_ = kept.size();
  for (const Slot& slot : kept) Place(slot);
}

TextPtr KeyText(std::string_view text, std::size_t hash) {
  runtime::Runtime* rt = text.size() <= TextKeys::kLongest ? runtime::CurrentOrNull() : nullptr;
  TextKeys* keys = rt ? rt->Find<TextKeys>() : nullptr;
  if (!keys && rt && rt->Provides<TextKeys>()) keys = &rt->Get<TextKeys>();
  if (!keys) return TextPtr::Make(std::string(text), hash);
  return keys->Intern(text, hash);
}

}  // namespace glimmora::value
