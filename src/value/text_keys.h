#pragma once
// TextKeys: a service of the runtime (runtime::Runtime::Get<TextKeys>()): the one copy of each short
// text that tables of the runtime were given as a key in plain text, so that a thousand tables made
// with the same field names share sixteen texts instead of making sixteen thousand, as a script
// runtime interns its strings.
//
// Texts are kept while anything else holds them; when the set fills up, the texts only it holds are
// let go before it grows. It belongs to the runtime's thread, like every service: a table written
// where no runtime is current gives each new key a text of its own.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "value/shared_text.h"

namespace glimmora::value {

class TextKeys {
 public:
  // Texts longer than this are not shared: they are seldom field names, and comparing them costs.
  static constexpr std::size_t kLongest = 40;

  TextKeys() = default;
  TextKeys(const TextKeys&) = delete;
  TextKeys& operator=(const TextKeys&) = delete;
  ~TextKeys();

  // The shared text of `text`, whose TextHash is `hash`: the one kept, or a new one kept from now on.
  TextPtr Intern(std::string_view text, std::size_t hash);
  // The texts kept now.
  std::size_t size() const { return count_; }

 private:
  struct Slot {
    std::size_t hash = 0;
    const SharedText* text = nullptr;  // one owner of the text
  };
  void Place(Slot slot);
  void MakeRoom();

  std::vector<Slot> slots_;  // open addressing, a power of two long
  std::size_t count_ = 0;
};

// The text a table keeps for a new key given as `text` (TextHash `hash`): the current runtime's
// shared one for a short text, else a text of its own.
TextPtr KeyText(std::string_view text, std::size_t hash);

}  // namespace glimmora::value
