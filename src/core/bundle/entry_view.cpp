/*
 * Reads one class entry of a FlatBuffers bundle in place, turning positions counted from 1 into
 * member tables and handing these to the shared member reads. For lookups of many names at once,
 * one pass over the members writes the position of each name's last present value. KeyNames sorts
 * the names by length beforehand so that a key meets few candidates, and KeyLayout carries the
 * keys of one record over to the next, which then needs one comparison per key. The views own
 * neither the buffer nor the names, so both must outlive them.
 */
#include "core/bundle/entry_view.h"

#include <cstring>

#include "core/bundle/member_reads.h"
#include "core/bundle/schema/ofbs_generated.h"

namespace glimmora::core::bundle {

// A null entry, or one without a members vector, leaves size_ at 0. At then answers null for every
// position and the loops over members never touch the null members_.
EntryView::EntryView(const std::string& buffer, const ofbs::TClass* cls) : buffer_(&buffer), cls_(cls) {
  if (cls_ != nullptr && cls_->members() != nullptr) {
    members_ = cls_->members();
    size_ = cls_->members()->size();
  }
}

const ofbs::Member* EntryView::At(std::int64_t i) const {
  // Positions count from 1 while the vector counts from 0: with three members, position 3 reads
  // slot 2, and positions 0 and 4 give null.
  if (i < 1 || i > size_) return nullptr;
  using Members = flatbuffers::Vector<flatbuffers::Offset<ofbs::Member>>;
  return static_cast<const Members*>(members_)->Get(static_cast<flatbuffers::uoffset_t>(i - 1));
}

std::int64_t EntryView::Find(std::string_view key) const {
  for (std::int64_t i = 1; i <= size_; ++i) {
    // A member without a key text yields an empty optional, which equals no string_view, so even
    // an empty key does not match it. The search starts at member 1 and stops at the first match,
    // whereas FindLastOf starts at member 2 and keeps the last.
    if (member::KeyText(*buffer_, At(i)) == key) return i;
  }
  return 0;
}

Value EntryView::Key(std::int64_t i) const {
  return member::Key(*buffer_, At(i));
}

std::optional<std::string_view> EntryView::KeyText(std::int64_t i) const {
  return member::KeyText(*buffer_, At(i));
}

bool EntryView::HasNumberKey(std::int64_t i) const {
  return member::HasNumberKey(At(i));
}

EntryView::KeyKind EntryView::KeyForm(std::int64_t i) const {
  const ofbs::Member* m = At(i);
  if (m == nullptr) return KeyKind::None;
  // The tag is tested before the key table, so a key tagged TInt counts as a number even when its
  // table is absent. For the other tags a missing table means no key.
  if (m->key_type() == ofbs::Type::TInt) return KeyKind::Number;
  if (m->key() == nullptr) return KeyKind::None;
  return m->key_type() == ofbs::Type::TString ? KeyKind::Text : KeyKind::Other;
}

std::optional<FDatatype> EntryView::Kind(std::int64_t i) const {
  return member::Kind(At(i));
}

std::optional<FDatatype> EntryView::StoredKind(std::int64_t i) const {
  return member::KindOfTag(member::ValueTag(At(i)));
}

bool EntryView::Bool(std::int64_t i) const {
  return member::AsBool(*buffer_, At(i));
}

std::int32_t EntryView::Int(std::int64_t i) const {
  return member::AsInt(*buffer_, At(i));
}

float EntryView::Float(std::int64_t i) const {
  return member::AsFloat(*buffer_, At(i));
}

double EntryView::Double(std::int64_t i) const {
  return member::AsDouble(*buffer_, At(i));
}

std::optional<std::string_view> EntryView::String(std::int64_t i) const {
  return member::AsString(*buffer_, At(i));
}

std::optional<std::string_view> EntryView::Reference(std::int64_t i) const {
  return member::AsReference(*buffer_, At(i));
}

std::optional<EntryView> EntryView::Class(std::int64_t i) const {
  const ofbs::TClass* cls = member::AsClass(*buffer_, At(i));
  if (cls == nullptr) return std::nullopt;
  // The nested view points at the same buffer, so it stays valid as long as the bytes do, even
  // after this view is gone.
  return EntryView(*buffer_, cls);
}

MemberShape EntryView::ShapeOf(std::int64_t i, bool logUnknownKind) const {
  return member::ShapeOf(*buffer_, At(i), logUnknownKind);
}

namespace {

// Whether the member's value is present, as a read of it by its own kind finds it.
bool ValuePresent(const ofbs::Member* m) {
  switch (m->value_type()) {
    case ofbs::Type::TBool:
    case ofbs::Type::TInt:
    case ofbs::Type::TFloat:
    case ofbs::Type::TDouble:
      // Scalars count as present even without a stored table, because reading one then gives its
      // default; ScalarAt does the same with false and 0.
      return true;
    case ofbs::Type::TString: {
      const auto* t = static_cast<const ofbs::TString*>(m->value());
      return t != nullptr && t->value() != nullptr;
    }
    case ofbs::Type::TRefrence: {
      const auto* t = static_cast<const ofbs::TRefrence*>(m->value());
      return t != nullptr && t->value() != nullptr;
    }
    case ofbs::Type::TClass:
      return m->value() != nullptr;
    default:
      return false;
  }
}

// `visit(i, m, data, size)` for each member from the second on whose key is a text (integer keys and
// members without a key are passed over); false, stopping, at a key of any other kind.
template <class Visit>
bool ForEachTextKey(const void* membersVector, std::int64_t count, Visit&& visit) {
  using Members = flatbuffers::Vector<flatbuffers::Offset<ofbs::Member>>;
  const auto* members = static_cast<const Members*>(membersVector);
  // Member 1 holds the type name and is never matched as a field. Starting at 2 also keeps entries
  // of no members, whose vector pointer is null, out of the loop.
  for (std::int64_t i = 2; i <= count; ++i) {
    const ofbs::Member* m = members->Get(static_cast<flatbuffers::uoffset_t>(i - 1));
    const ofbs::Type keyType = m->key_type();
    if (keyType == ofbs::Type::TInt) continue;
    if (m->key() == nullptr) continue;  // no key: never found by one
    // Visits already made are not undone: if member 5 has such a key, positions found in members 2
    // to 4 are already written when the caller receives false.
    if (keyType != ofbs::Type::TString) return false;
    const flatbuffers::String* text = static_cast<const ofbs::TString*>(m->key())->value();
    if (text == nullptr) continue;
    visit(i, m, text->c_str(), static_cast<std::size_t>(text->size()));
  }
  return true;
}

}  // namespace

EntryView::Scalar EntryView::ScalarAt(std::int64_t i) const {
  const ofbs::Member* m = At(i);
  Scalar scalar;
  if (m == nullptr) return scalar;
  scalar.kind = member::KindOfTag(member::ValueTag(m));
  if (!scalar.kind) return scalar;
  // The value's own tag: the table is one the verifier checked.
  const void* table = m->value();
  // An absent table gives the default of its kind. A text without its table keeps the kind
  // DT_STRING but leaves scalar.text empty, so kind alone does not prove that there is a text.
  switch (*scalar.kind) {
    case FDatatype::DT_BOOL:
      scalar.value = Value::boolean(table ? static_cast<const ofbs::TBool*>(table)->value() : false);
      break;
    case FDatatype::DT_INT:
      scalar.value = Value::integer(table ? static_cast<const ofbs::TInt*>(table)->value() : 0);
      break;
    case FDatatype::DT_FLOAT:
      scalar.value = Value::number(table ? static_cast<const ofbs::TFloat*>(table)->value() : 0.0f);
      break;
    case FDatatype::DT_DOUBLE:
      scalar.value = Value::number(table ? static_cast<const ofbs::TDouble*>(table)->value() : 0.0);
      break;
    case FDatatype::DT_STRING:
      if (table) scalar.text = member::TextOf(static_cast<const ofbs::TString*>(table)->value());
      break;
    default:
      break;
  }
  return scalar;
}

void EntryView::PrefetchEntry(std::int64_t i, std::size_t bytes) const {
  const ofbs::Member* m = At(i);
  if (m == nullptr || m->value_type() != ofbs::Type::TClass || m->value() == nullptr) return;
  const char* first = static_cast<const char*>(m->value());
  const char* end = buffer_->data() + buffer_->size();
  // The distance to the end of the buffer caps the requests for an entry near the end. The loop
  // steps by 64 bytes: for 200 bytes with enough room it asks at offsets 0, 64, 128 and 192.
  const std::size_t room = static_cast<std::size_t>(end - first);
  for (std::size_t at = 0; at < bytes && at < room; at += 64) __builtin_prefetch(first + at);
}

bool EntryView::Present(std::int64_t i) const {
  const ofbs::Member* m = At(i);
  return m != nullptr && ValuePresent(m);
}

namespace {

// Up to this many names are found without grouping them first.
constexpr std::size_t kFewNames = 16;

// Whether n bytes at a and b are the same: words at a time, inline (keys and names are short).
inline bool SameBytes(const char* a, const char* b, std::size_t n) {
  // The words are copied out with memcpy because neither text need be aligned. For n = 13 this
  // compares one block of 8, one of 4 and a last single byte.
  for (; n >= 8; a += 8, b += 8, n -= 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return false;
  }
  if (n >= 4) {
    std::uint32_t x, y;
    std::memcpy(&x, a, 4);
    std::memcpy(&y, b, 4);
    if (x != y) return false;
    a += 4, b += 4, n -= 4;
  }
  for (; n > 0; ++a, ++b, --n)
    if (*a != *b) return false;
  return true;
}

// The first eight bytes of a text (all of a shorter one, the rest zero): most names of one length
// differ there already.
inline std::uint64_t Head(const char* text, std::size_t size) {
  std::uint64_t head = 0;
  // The zero fill makes heads of short texts comparable, but a text ending in zero bytes can share
  // its head with a shorter one. Equal heads therefore prove equality only together with equal
  // sizes.
  std::memcpy(&head, text, size < 8 ? size : 8);
  return head;
}

}  // namespace

// A counting sort by length. For names of lengths 3, 5 and 3, starts_[3] is 0, starts_[4] and
// starts_[5] are 2, starts_[6] is 3, and order_ becomes 0, 2, 1. Places and indices are held in 16
// bits, so count must not exceed 65535.
KeyNames::KeyNames(const std::string_view* names, std::size_t count) : names_(names), count_(count) {
  // Lengths of 64 and more share group 64, whose end is starts_[65]; this is why starts_ has two
  // places more than kShort.
  const auto group = [](std::size_t length) { return length < kShort ? length : kShort; };
  std::array<std::uint16_t, kShort + 1> counts{};
  for (std::size_t j = 0; j < count; ++j) ++counts[group(names[j].size())];
  for (std::size_t g = 0; g <= kShort; ++g)
    starts_[g + 1] = static_cast<std::uint16_t>(starts_[g] + counts[g]);
  order_.resize(count);
  heads_.resize(count);
  // Heads are stored by the name's own index, not by its place in order_, so a search must go
  // through order_ first.
  for (std::size_t j = 0; j < count; ++j) heads_[j] = Head(names[j].data(), names[j].size());
  std::array<std::uint16_t, kShort + 1> next{};
  for (std::size_t g = 0; g <= kShort; ++g) next[g] = starts_[g];
  // Going through the names in ascending order keeps those of one length in the caller's order.
  for (std::size_t j = 0; j < count; ++j)
    order_[next[group(names[j].size())]++] = static_cast<std::uint16_t>(j);
}

template <class Match>
void KeyNames::ForEachSame(const char* data, std::size_t size, Match&& match) const {
  const std::size_t group = size < kShort ? size : kShort;
  const std::uint16_t first = starts_[group], last = starts_[group + 1];
  if (first == last) return;
  const std::uint64_t head = Head(data, size);
  for (std::uint16_t k = first; k < last; ++k) {
    const std::size_t j = order_[k];
    if (heads_[j] != head) continue;
    const std::string_view name = names_[j];
    // The size test matters in the last group, where different lengths lie together. The heads
    // have already settled the first 8 bytes, so only what follows them is compared, and nothing
    // more for texts of up to 8 bytes.
    if (name.size() != size || (size > 8 && !SameBytes(name.data() + 8, data + 8, size - 8))) continue;
    match(j);
  }
}

bool EntryView::FindLastOf(const std::string_view* names, std::size_t count, std::int64_t* positions) const {
  // A few names are compared with every key as they are; more are grouped by length first.
  if (count > kFewNames) return FindLastOf(KeyNames(names, count), positions);
  return ForEachTextKey(members_, size_,
                        [&](std::int64_t i, const ofbs::Member* m, const char* data, std::size_t size) {
                          bool present = false, asked = false;
                          for (std::size_t j = 0; j < count; ++j) {
                            if (names[j].size() != size || !SameBytes(names[j].data(), data, size)) continue;
                            // Presence is worked out at most once per member, and only after a
                            // name has matched.
                            if (!asked) present = ValuePresent(m), asked = true;
                            // Later members overwrite earlier ones. With the same key at members 3
                            // and 7 the result is 7, but if member 7 is a text without its string,
                            // 3 stays.
                            if (present) positions[j] = i;  // a name listed twice takes it twice
                          }
                        });
}

bool EntryView::FindLastOf(const KeyNames& names, std::int64_t* positions) const {
  return ForEachTextKey(members_, size_,
                        [&](std::int64_t i, const ofbs::Member* m, const char* data, std::size_t size) {
                          bool present = false, asked = false;
                          names.ForEachSame(data, size, [&](std::size_t j) {
                            if (!asked) present = ValuePresent(m), asked = true;
                            if (present) positions[j] = i;  // a name listed twice takes it twice
                          });
                        });
}

bool EntryView::FindLastOf(const KeyNames& names, KeyLayout& layout, std::int64_t* positions) const {
  // A failed attempt may already have written positions. They came from keys equal to the kept
  // ones, so the full search visits the same members again and writes the same values. This holds
  // only while the layout is used with the one KeyNames it was filled from.
  if (!layout.empty() && FindLastOfAsKept(layout, positions)) return true;
  return FindLastOfAndKeep(names, layout, positions);
}

namespace {

// How a search reads a member's key: passed over, a text, or a key of another kind (the search gives
// up there). The same reading as ForEachTextKey's.
enum class KeyRead : std::uint8_t { Passed, Text, Other };

// Sets text only for a key tagged TString, and it is usable only when the answer is KeyRead::Text.
inline KeyRead ReadKey(const ofbs::Member* m, const flatbuffers::String*& text) {
  const ofbs::Type keyType = m->key_type();
  if (keyType == ofbs::Type::TInt || m->key() == nullptr) return KeyRead::Passed;
  if (keyType != ofbs::Type::TString) return KeyRead::Other;
  text = static_cast<const ofbs::TString*>(m->key())->value();
  return text == nullptr ? KeyRead::Passed : KeyRead::Text;
}

}  // namespace

bool EntryView::FindLastOfAsKept(const KeyLayout& layout, std::int64_t* positions) const {
  // Equal sizes also keep the index below in range, since keys_ holds one entry for each member
  // from the second on.
  if (layout.size_ != size_) return false;
  using Members = flatbuffers::Vector<flatbuffers::Offset<ofbs::Member>>;
  const auto* members = static_cast<const Members*>(members_);
  const char* texts = layout.texts_.data();
  for (std::int64_t i = 2; i <= size_; ++i) {
    const KeyLayout::Key& kept = layout.keys_[static_cast<std::size_t>(i - 2)];
    const ofbs::Member* m = members->Get(static_cast<flatbuffers::uoffset_t>(i - 1));
    const flatbuffers::String* text = nullptr;
    const KeyRead read = ReadKey(m, text);
    if (read == KeyRead::Other || (read == KeyRead::Text) != kept.text) return false;
    if (read == KeyRead::Passed) continue;
    if (text->size() != kept.size || !SameBytes(text->c_str(), texts + kept.at, kept.size)) return false;
    // Presence belongs to the record, not to its keys, so it is read afresh here and never taken
    // from the layout.
    if (kept.count == 0 || !ValuePresent(m)) continue;
    for (std::uint32_t k = kept.first; k < kept.first + kept.count; ++k) positions[layout.names_[k]] = i;
  }
  return true;
}

bool EntryView::FindLastOfAndKeep(const KeyNames& names, KeyLayout& layout, std::int64_t* positions) const {
  layout.clear();
  using Members = flatbuffers::Vector<flatbuffers::Offset<ofbs::Member>>;
  const auto* members = static_cast<const Members*>(members_);
  // Without the test, a size of 0 would turn into a huge unsigned count.
  if (size_ > 1) layout.keys_.reserve(static_cast<std::size_t>(size_ - 1));
  for (std::int64_t i = 2; i <= size_; ++i) {
    const ofbs::Member* m = members->Get(static_cast<flatbuffers::uoffset_t>(i - 1));
    const flatbuffers::String* text = nullptr;
    const KeyRead read = ReadKey(m, text);
    if (read == KeyRead::Other) {
      layout.clear();
      return false;
    }
    // Passed members get an entry too, so that keys_[i - 2] belongs to member i.
    KeyLayout::Key& kept = layout.keys_.emplace_back();
    if (read == KeyRead::Passed) continue;
    const char* data = text->c_str();
    const std::size_t size = text->size();
    kept.text = true;
    // An offset rather than a pointer, because texts_ may move as it grows. Keys "id" and "name"
    // are kept at 0 with size 2 and at 2 with size 4.
    kept.at = static_cast<std::uint32_t>(layout.texts_.size());
    kept.size = static_cast<std::uint32_t>(size);
    kept.first = static_cast<std::uint32_t>(layout.names_.size());
    layout.texts_.append(data, size);
    bool present = false, asked = false;
    names.ForEachSame(data, size, [&](std::size_t j) {
      // The match is recorded even when this record's value is absent, since the next record may
      // have one under the same key. Matches of one key are added together, so first and count
      // describe an unbroken run.
      layout.names_.push_back(static_cast<std::uint16_t>(j));
      ++kept.count;
      if (!asked) present = ValuePresent(m), asked = true;
      if (present) positions[j] = i;  // a name listed twice takes it twice
    });
  }
  // Set last, because a size of 0 or more is what marks the layout as kept; a pass that gives up
  // leaves it empty.
  layout.size_ = size_;
  return true;
}

}  // namespace glimmora::core::bundle
