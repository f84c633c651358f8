#pragma once
// SharedText: the one copy of a string value's text. Copying a string value shares it, and a table
// keyed by the string keeps the same copy, so a key is stored once however many tables and values
// name it. The hash is taken the first time the text is used as a key, and kept.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace glimmora::core {

// The hash of a text as a table key (the same for a SharedText and for a view of the same bytes).
inline std::size_t TextHash(std::string_view text) noexcept {
  std::size_t h = std::hash<std::string_view>{}(text);
  return h ? h : 1;  // 0 marks "not taken yet"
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

}  // namespace glimmora::core
