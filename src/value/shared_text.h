#pragma once
// SharedText: the one copy of a string value's text. Copying a string value shares it, and a table
// keyed by the string keeps the same copy, so a key is stored once however many tables and values
// name it. The hash is taken the first time the text is used as a key, and kept.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace glimmora::value {

// The hash of a text as a table key (the same for a SharedText and for a view of the same bytes).
// Eight bytes at a time, each word folded in by a multiply and a shift, so that short names cost a
// few instructions and every bit reaches the low bits that pick an index slot.
inline std::size_t TextHash(std::string_view text) noexcept {
  const char* p = text.data();
  size_t n = text.size();
  std::uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    h = (h ^ word) * 0xbf58476d1ce4e5b9ull;
    h ^= h >> 31;
  }
  if (n > 0) {
    std::uint64_t tail = 0;
    for (size_t i = 0; i < n; ++i)
      tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    h = (h ^ tail) * 0x94d049bb133111ebull;
    h ^= h >> 29;
  }
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 32;
  return h ? static_cast<std::size_t>(h) : 1;  // 0 marks "not taken yet"
}

class SharedText {
 public:
  explicit SharedText(std::string text) : text_(std::move(text)) {}

  const std::string& text() const noexcept { return text_; }
  std::size_t hash() const noexcept {
    std::size_t h = hash_.load(std::memory_order_relaxed);
    if (h == 0) {
      h = TextHash(text_);
      hash_.store(h, std::memory_order_relaxed);
    }
    return h;
  }

 private:
  std::string text_;
  mutable std::atomic<std::size_t> hash_{0};
};

using TextPtr = std::shared_ptr<const SharedText>;

}  // namespace glimmora::value
