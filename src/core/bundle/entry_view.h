#pragma once
// EntryView: a light view of one class entry of a verified bundle buffer. It holds two pointers
// and builds nothing: names and texts are views into the buffer, members are found by position
// (1..size()) or by key, and a nested entry is another view. The caller keeps the buffer alive and
// has passed it through the verifier (FSerializer::GetDecoderFromBuffer, or VerifyBundle).
// Reads are the decoder's (member_reads.h): checked against the buffer, defaults when absent.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bundle/datatype.h"
#include "core/bundle/ofbs_fwd.h"
#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core::bundle {

struct MemberShape;

// Names to find in one pass over entries (EntryView::FindLastOf), grouped by their length once, so
// that a key is compared only with the names of its length. Holds a view of the caller's names.
class KeyNames {
 public:
  KeyNames(const std::string_view* names, std::size_t count);
  std::size_t size() const { return count_; }

 private:
  friend class EntryView;
  static constexpr std::size_t kShort = 64;  // lengths below this have a group of their own
  // Calls match(j) for each name j that is the key text of `size` bytes at `data`, in order_.
  template <class Match>
  void ForEachSame(const char* data, std::size_t size, Match&& match) const;
  const std::string_view* names_;
  std::size_t count_;
  std::vector<std::uint16_t> order_;                // name indices, by length
  std::vector<std::uint64_t> heads_;                // each name's first eight bytes (or fewer)
  std::array<std::uint16_t, kShort + 2> starts_{};  // each length's first place in order_; the last
                                                    // group holds every longer name
};

// What a search of KeyNames found in the last record it went through in full: each member's key and
// the names that key is. Records of one type are written alike (the same keys in the same places),
// so the next record whose keys are these, member for member, takes its positions from here: every
// key is still compared, with the one kept for its place, but no longer searched among the names.
// A record of other keys is searched in full and becomes the one kept. Belongs to one KeyNames.
class KeyLayout {
 public:
  // Forgets the kept record (the next search goes through in full).
  void clear() {
    size_ = -1;
    keys_.clear();
    texts_.clear();
    names_.clear();
  }
  // Whether a record is kept.
  bool empty() const { return size_ < 0; }

 private:
  friend class EntryView;
  // A member of the kept record, from the second on: a key passed over by the search (a whole
  // number, none, or a text table without its text), or a text of `size` bytes at `at` in texts_,
  // which is the `count` names at `first` in names_.
  struct Key {
    std::uint32_t at = 0;
    std::uint32_t size = 0;
    std::uint32_t first = 0;
    std::uint16_t count = 0;
    bool text = false;
  };
  std::int64_t size_ = -1;
  std::vector<Key> keys_;
  std::string texts_;
  std::vector<std::uint16_t> names_;
};

class EntryView {
 public:
  EntryView() = default;  // an entry of no members
  EntryView(const std::string& buffer, const ofbs::TClass* cls);

  std::int64_t size() const { return size_; }
  // Member 1 read as a text, whatever its key: the entry's type name.
  std::optional<std::string_view> TypeName() const { return String(1); }
  // The position of the first member whose text key is `key`, or 0.
  std::int64_t Find(std::string_view key) const;

  Value Key(std::int64_t i) const;
  std::optional<std::string_view> KeyText(std::int64_t i) const;
  // Whether member i is stored under a whole-number key.
  bool HasNumberKey(std::int64_t i) const;
  // The form of member i's key: a text, a whole number, none at all, or a table of another kind
  // (read as a text through a check of its own, see member_reads.h).
  enum class KeyKind : std::uint8_t { None, Text, Number, Other };
  KeyKind KeyForm(std::int64_t i) const;
  std::optional<FDatatype> Kind(std::int64_t i) const;
  // The same without the log of a value that has no kind (for reads repeated after a decode).
  std::optional<FDatatype> StoredKind(std::int64_t i) const;
  bool Bool(std::int64_t i) const;
  std::int32_t Int(std::int64_t i) const;
  float Float(std::int64_t i) const;
  double Double(std::int64_t i) const;
  std::optional<std::string_view> String(std::int64_t i) const;
  std::optional<std::string_view> Reference(std::int64_t i) const;
  std::optional<EntryView> Class(std::int64_t i) const;
  // Member i as a measure of its decode reads it, in one pass over the member: the kind of its
  // value (none, logged "Unknow type" when `logUnknownKind`, for a value without one; nothing else is
  // read then), whether its key is a number, the key's text otherwise (nothing further is read when
  // it has none), and the value's text or nested entry.
  MemberShape ShapeOf(std::int64_t i, bool logUnknownKind) const;
  // One pass over members 2..size(): for each text of `names`, the position of the last member stored
  // under it whose value is present (as a lookup by key finds it); positions of names not stored are
  // left as they are. False, with the pass given up, at a key that is neither a text nor a whole
  // number (such a key is read through a check of its own, see member_reads.h).
  bool FindLastOf(const std::string_view* names, std::size_t count, std::int64_t* positions) const;
  bool FindLastOf(const KeyNames& names, std::int64_t* positions) const;
  // The same, the keys compared with those of the record `layout` keeps for `names` when they are
  // alike; otherwise searched in full, and this record is kept (when the search does not give up).
  bool FindLastOf(const KeyNames& names, KeyLayout& layout, std::int64_t* positions) const;
  // Member i's value read in one go: its kind (none for a value without one), and a boolean or a
  // number as a value, a text as it lies; nothing more for entries and references.
  struct Scalar {
    std::optional<FDatatype> kind;
    Value value;
    std::optional<std::string_view> text;
  };
  Scalar ScalarAt(std::int64_t i) const;
  // Asks the processor to bring the first `bytes` of member i's nested entry into its caches (a
  // reader going through many entries asks for the next one while it reads this one); nothing for
  // a member of another kind.
  void PrefetchEntry(std::int64_t i, std::size_t bytes) const;
  // Whether member i holds a value (a value of a kind, and for texts, references and entries the
  // stored table).
  bool Present(std::int64_t i) const;
  // The size of the whole buffer the entry lies in.
  std::size_t BufferSize() const { return buffer_ ? buffer_->size() : 0; }
  // For the bundle module's own passes over whole trees: the buffer and the entry's table.
  const std::string* buffer() const { return buffer_; }
  const ofbs::TClass* table() const { return cls_; }

 private:
  const ofbs::Member* At(std::int64_t i) const;
  bool FindLastOfAsKept(const KeyLayout& layout, std::int64_t* positions) const;
  bool FindLastOfAndKeep(const KeyNames& names, KeyLayout& layout, std::int64_t* positions) const;

  const std::string* buffer_ = nullptr;
  const ofbs::TClass* cls_ = nullptr;
  const void* members_ = nullptr;  // the entry's vector of members, read once
  std::int64_t size_ = 0;
};

// One member as EntryView::ShapeOf reads it.
struct MemberShape {
  std::optional<FDatatype> kind;
  bool numberKey = false;
  std::optional<std::string_view> keyText;
  std::optional<std::string_view> text;  // a text or reference value
  std::optional<EntryView> child;        // a class value
};

}  // namespace glimmora::core::bundle
