/*
 * Keeps members in a vector in insertion order and, from kIndexFrom members on, a hash map from
 * key to position beside it. Lookups go through Position, which picks the hash map or a linear
 * scan; additions end in Added and erasures in Reindex, which keep the map in step with the
 * vector. Changes must go through the functions defined here: a member pushed or removed through
 * the inherited vector functions would leave the positions wrong. Since the members live in a
 * vector, adding or erasing one can invalidate iterators and references.
 */
#pragma once
// The object type of the project's JSON documents: members in the order they were added (as
// nlohmann's ordered_map keeps them), found through a hash index once an object has more than a few
// members, so that reading or building an object of n members takes time linear in n rather than
// quadratic. Everything else behaves as ordered_map: a key added again keeps its first place, an
// erase closes the gap.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <nlohmann/ordered_map.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace glimmora::core {

template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class IndexedObject : public nlohmann::ordered_map<Key, T, IgnoredLess, Allocator> {
  using Base = nlohmann::ordered_map<Key, T, IgnoredLess, Allocator>;

  // Limits the key overloads to types that convert to a string view, so an iterator passed to
  // erase is not taken for a key.
  template <class K>
  static constexpr bool kIsKey = std::is_convertible_v<const K&, std::string_view>;

 public:
  using typename Base::const_iterator;
  using typename Base::Container;
  using typename Base::iterator;
  using typename Base::key_type;
  using typename Base::size_type;
  using typename Base::value_type;

  // Objects this small are searched member by member.
  static constexpr size_type kIndexFrom = 16;

  IndexedObject() = default;
  explicit IndexedObject(const Allocator& alloc) : Base(alloc) {}
  template <class It>
  IndexedObject(It first, It last, const Allocator& alloc = Allocator()) : Base(first, last, alloc) {
    Reindex();
  }
  IndexedObject(std::initializer_list<value_type> init, const Allocator& alloc = Allocator())
      : Base(init, alloc) {
    Reindex();
  }
  IndexedObject(const IndexedObject&) = default;
  IndexedObject& operator=(const IndexedObject&) = default;
  IndexedObject(IndexedObject&& other) noexcept
      : Base(std::move(other)), index_(std::move(other.index_)), indexed_(other.indexed_) {
    // Without this the source could keep indexed_ set with its members gone, and later lookups
    // would use stale positions.
    other.Forget();
  }
  IndexedObject& operator=(IndexedObject&& other) noexcept {
    Base::operator=(std::move(other));
    index_ = std::move(other.index_);
    indexed_ = other.indexed_;
    other.Forget();
    return *this;
  }
  ~IndexedObject() = default;

  // An existing key keeps its value: `t` is then left unmoved and the bool is false. Otherwise the
  // member goes to the end.
  template <class K, std::enable_if_t<kIsKey<K>, int> = 0>
  std::pair<iterator, bool> emplace(K&& key, T&& t) {
    if (const size_type at = Position(key); at != kNone) return {this->begin() + Offset(at), false};
    Container::emplace_back(std::forward<K>(key), std::forward<T>(t));
    Added();
    return {std::prev(this->end()), true};
  }

  // A missing key is added with a default value; for a present one the T{} made here is dropped.
  template <class K, std::enable_if_t<kIsKey<K>, int> = 0>
  T& operator[](K&& key) {
    return emplace(std::forward<K>(key), T{}).first->second;
  }
  template <class K, std::enable_if_t<kIsKey<K>, int> = 0>
  const T& operator[](const K& key) const {
    return at(key);
  }

  template <class K, std::enable_if_t<kIsKey<K>, int> = 0>
  T& at(const K& key) {
    return this->begin()[Offset(Existing(key))].second;
  }
  template <class K, std::enable_if_t<kIsKey<K>, int> = 0>
  const T& at(const K& key) const {
    return this->begin()[Offset(Existing(key))].second;
  }

  template <class K, std::enable_if_t<kIsKey<K>, int> = 0>
  size_type erase(const K& key) {
    const size_type at = Position(key);
    if (at == kNone) return 0;
    erase(this->begin() + Offset(at));
    return 1;
  }
  iterator erase(iterator pos) { return erase(pos, std::next(pos)); }
  // Later members move down, so the whole index is rebuilt and erasing even one member takes time
  // linear in the object's size. Going from 16 members to 15 drops the index, and lookups scan
  // again.
  iterator erase(iterator first, iterator last) {
    const auto offset = std::distance(this->begin(), first);
    Base::erase(first, last);
    Reindex();
    return this->begin() + offset;
  }

  template <class K, std::enable_if_t<kIsKey<K>, int> = 0>
  size_type count(const K& key) const {
    return Position(key) == kNone ? 0 : 1;
  }
  template <class K, std::enable_if_t<kIsKey<K>, int> = 0>
  iterator find(const K& key) {
    const size_type at = Position(key);
    return at == kNone ? this->end() : this->begin() + Offset(at);
  }
  template <class K, std::enable_if_t<kIsKey<K>, int> = 0>
  const_iterator find(const K& key) const {
    const size_type at = Position(key);
    return at == kNone ? this->end() : this->begin() + Offset(at);
  }

  std::pair<iterator, bool> insert(value_type&& value) {
    return emplace(value.first, std::move(value.second));
  }
  std::pair<iterator, bool> insert(const value_type& value) {
    if (const size_type at = Position(value.first); at != kNone) return {this->begin() + Offset(at), false};
    Container::push_back(value);
    Added();
    return {std::prev(this->end()), true};
  }
  template <class InputIt,
            class = std::enable_if_t<std::is_convertible_v<
                typename std::iterator_traits<InputIt>::iterator_category, std::input_iterator_tag>>>
  void insert(InputIt first, InputIt last) {
    for (auto it = first; it != last; ++it) insert(*it);
  }

  void clear() noexcept {
    Container::clear();
    Forget();
  }

 private:
  // is_transparent, together with std::equal_to<>, lets index_.find take a string view without
  // building a Key.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  static constexpr size_type kNone = static_cast<size_type>(-1);

  static std::ptrdiff_t Offset(size_type at) { return static_cast<std::ptrdiff_t>(at); }

  // Where the member of `key` stands (the first, should a key be held twice), or kNone.
  template <class K>
  size_type Position(const K& key) const {
    const std::string_view wanted(key);
    if (indexed_) {
      const auto found = index_.find(wanted);
      return found == index_.end() ? kNone : found->second;
    }
    for (size_type i = 0; i < this->size(); ++i)
      if (std::string_view(this->begin()[Offset(i)].first) == wanted) return i;
    return kNone;
  }
  template <class K>
  size_type Existing(const K& key) const {
    const size_type at = Position(key);
    if (at == kNone) throw std::out_of_range("key not found");
    return at;
  }

  // After a member was added at the end.
  void Added() {
    // An existing index gains just the new position, size() - 1. Without one, the sixteenth member
    // triggers the first build.
    if (indexed_)
      index_.emplace(Key(this->back().first), this->size() - 1);
    else if (this->size() >= kIndexFrom)
      Reindex();
  }
  void Reindex() {
    index_.clear();
    indexed_ = this->size() >= kIndexFrom;
    if (!indexed_) return;
    index_.reserve(this->size());
    // emplace leaves an existing entry alone, so a key held twice keeps its first position, the
    // one the linear scan would find.
    for (size_type i = 0; i < this->size(); ++i) index_.emplace(Key(this->begin()[Offset(i)].first), i);
  }
  void Forget() noexcept {
    index_.clear();
    indexed_ = false;
  }

  // Holds copies of the keys rather than views into the vector, so the vector can reallocate
  // without leaving them dangling.
  std::unordered_map<Key, size_type, Hash, std::equal_to<>> index_;
  // Set while the object holds kIndexFrom members or more; index_ is then complete, and otherwise
  // empty.
  bool indexed_ = false;
};

}  // namespace glimmora::core
