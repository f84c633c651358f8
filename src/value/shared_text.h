#pragma once
// SharedText: the one copy of a string value's text. Copying a string value shares it, and a table
// keyed by the string keeps the same copy, so a key is stored once however many tables and values
// name it. The hash is taken the first time the text is used as a key, and kept.
//
// A text counts its owners itself (TextPtr), so that an owning pointer to it is one word: a table
// keeps a text key in the same word as an integer key.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace glimmora::value {

namespace text_detail {
inline std::uint64_t Load8(const char* p) noexcept {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline std::uint32_t Load4(const char* p) noexcept {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
}  // namespace text_detail

// The hash of a text as a table key (the same for a SharedText and for a view of the same bytes).
// Eight bytes at a time, each word folded in by a multiply and a shift, so that short names cost a
// few instructions and every bit reaches the low bits that pick an index slot.
inline std::size_t TextHash(std::string_view text) noexcept {
  using text_detail::Load8;
  const char* p = text.data();
  size_t n = text.size();
  std::uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
  for (; n >= 8; p += 8, n -= 8) {
    h = (h ^ Load8(p)) * 0xbf58476d1ce4e5b9ull;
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

// Whether two texts are the same bytes: names of up to sixteen bytes are compared in place, as two
// overlapping words, without a call.
inline bool SameText(std::string_view a, std::string_view b) noexcept {
  using text_detail::Load4;
  using text_detail::Load8;
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char *x = a.data(), *y = b.data();
  if (n > 16) return std::memcmp(x, y, n) == 0;
  if (n >= 8) return ((Load8(x) ^ Load8(y)) | (Load8(x + n - 8) ^ Load8(y + n - 8))) == 0;
  if (n >= 4) return ((Load4(x) ^ Load4(y)) | (Load4(x + n - 4) ^ Load4(y + n - 4))) == 0;
  for (size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return false;
  return true;
}

class TextPtr;

class SharedText {
 public:
  SharedText(const SharedText&) = delete;
  SharedText& operator=(const SharedText&) = delete;

  const std::string& text() const noexcept { return text_; }
  std::size_t hash() const noexcept {
    std::size_t h = hash_.load(std::memory_order_relaxed);
    if (h == 0) {
      h = TextHash(text_);
      hash_.store(h, std::memory_order_relaxed);
    }
    return h;
  }
  // How many owners hold the text (a hint on other threads; exact where no other thread holds it).
  std::uint32_t owners() const noexcept { return owners_.load(std::memory_order_relaxed); }

 private:
  friend class TextPtr;
  SharedText(std::string text, std::size_t hash) : text_(std::move(text)), hash_(hash) {}

  std::string text_;
  mutable std::atomic<std::size_t> hash_;
  mutable std::atomic<std::uint32_t> owners_{1};
};

// An owning pointer to a SharedText (null or one owner of it).
class TextPtr {
 public:
  TextPtr() noexcept = default;
  TextPtr(std::nullptr_t) noexcept {}  // NOLINT: null converts as for std::shared_ptr
  TextPtr(const TextPtr& o) noexcept : p_(o.p_) {
    if (p_) p_->owners_.fetch_add(1, std::memory_order_relaxed);
  }
  TextPtr(TextPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  TextPtr& operator=(TextPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~TextPtr() { Drop(p_); }

  // A new text of one owner; `hash` is its TextHash when the caller has taken it already (0: not).
  static TextPtr Make(std::string text, std::size_t hash = 0) {
    return TextPtr(new SharedText(std::move(text), hash));
  }
  // The owner held by a raw pointer is handed over to it (Release) and taken back (Adopt): what a
  // table keeps in one word.
  const SharedText* Release() noexcept { return std::exchange(p_, nullptr); }
  static TextPtr Adopt(const SharedText* text) noexcept { return TextPtr(text); }
  static void Drop(const SharedText* text) noexcept {
    if (text && text->owners_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete text;
  }

  const SharedText* get() const noexcept { return p_; }
  const SharedText& operator*() const noexcept { return *p_; }
  const SharedText* operator->() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  friend bool operator==(const TextPtr& a, const TextPtr& b) noexcept { return a.p_ == b.p_; }
  friend bool operator==(const TextPtr& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

 private:
  explicit TextPtr(const SharedText* p) noexcept : p_(p) {}
  const SharedText* p_ = nullptr;
};

}  // namespace glimmora::value
