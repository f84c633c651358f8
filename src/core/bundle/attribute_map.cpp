#include "core/bundle/attribute_map.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "core/bundle/decode_budget.h"
#include "core/bundle/decoded_texts.h"
#include "core/bundle/entry_view.h"
#include "core/bundle/member_reads.h"
#include "core/bundle/schema/ofbs_generated.h"
#include "core/logging.h"

namespace glimmora::core::bundle {
namespace {

// One decode of a buffer into attribute maps, within the buffer's budget: every text, table and
// entry is charged as it is made; past the budget the reader stops and the whole answer is none.
class AttributeReader {
 public:
  explicit AttributeReader(DecodeBudget& budget) : budget_(budget), texts_(budget_) {}

  TablePtr Read(const EntryView& entry, const Value& parentName) {
    if (!budget_.Charge(kDecodedTableCost)) return nullptr;
    TablePtr map = Table::Make();
    const std::int64_t n = entry.size();
    if (n < 1) return map;
    if (!Set(*map, Value("__typename"), Text(entry.TypeName()))) return nullptr;
    for (std::int64_t i = 2; i <= n; ++i) {
      const Value key = entry.Key(i);
      const auto kind = entry.Kind(i);
      if (!kind || key.isAbsent()) continue;
      if (!Set(*map, key, Field(entry, i, *kind, key, parentName))) return nullptr;
    }
    return map;
  }

 private:
  // Stores a present value and charges the entry; false once the budget is passed.
  bool Set(Table& map, const Value& key, Value value) {
    if (budget_.Exceeded()) return false;
    if (value.isAbsent()) return true;
    const std::string* text = key.asString();
    if (!budget_.Charge(kDecodedEntryCost + (text ? text->size() : 0))) return false;
    map.rawset(key, std::move(value));
    return true;
  }

  Value Text(std::optional<std::string_view> stored) {
    if (!stored) return {};
    return texts_.Take(*stored).value_or(Value());
  }

  Value Field(const EntryView& entry, std::int64_t i, FDatatype kind, const Value& key,
              const Value& parentName) {
    switch (kind) {
      case FDatatype::DT_BOOL:
        return Bool(entry.Bool(i));
      case FDatatype::DT_INT:
        return Int(entry.Int(i));
      case FDatatype::DT_FLOAT:
        return Num(entry.Float(i));
      case FDatatype::DT_DOUBLE:
        return Num(entry.Double(i));
      case FDatatype::DT_STRING:
        return Text(entry.String(i));
      case FDatatype::DT_CLASS: {
        auto child = entry.Class(i);
        return child ? Value(Read(*child, key)) : Value();
      }
      case FDatatype::DT_REFERENCE:
        return Reference(entry, i, key, parentName);
    }
    return {};
  }

  // {"__typename" "reference", "refid", "fieldName", "fieldCount", "parentName", "number"}
  Value Reference(const EntryView& entry, std::int64_t i, const Value& key, const Value& parentName) {
    Value id = Text(entry.Reference(i));
    if (id.isAbsent() || !budget_.Charge(kDecodedTableCost)) return {};
    TablePtr record = Table::Make();
    const Value n = Int(entry.size() - 1);
    const bool stored = Set(*record, Value("__typename"), Value("reference")) &&
                        Set(*record, Value("refid"), std::move(id)) &&
                        Set(*record, Value("fieldName"), key) && Set(*record, Value("fieldCount"), n) &&
                        Set(*record, Value("parentName"), parentName) &&
                        Set(*record, Value("number"), Int(i - 1));
    return stored ? Value(record) : Value();
  }

  DecodeBudget& budget_;
  DecodedTexts texts_;
};

// What AttributeReader charges, without building: texts and entries by their size, tables by
// their cost. `exact` counts a text named twice as the decode does (once with its entry); otherwise
// every text is charged as new, which bounds the decode from above without a set of texts.
class AttributeMeasure {
 public:
  AttributeMeasure(DecodeBudget& budget, bool exact) : budget_(budget), texts_(budget_), exact_(exact) {}

  bool Measure(const EntryView& entry, bool hasParentName) {
    if (!budget_.Charge(kDecodedTableCost)) return false;
    const std::int64_t n = entry.size();
    if (n < 1) return true;
    if (auto name = entry.TypeName(); name && !(Text(*name) && Entry("__typename"))) return false;
    for (std::int64_t i = 2; i <= n; ++i) {
      // A value without a kind is logged once, by the first pass over the buffer.
      const MemberShape member = entry.ShapeOf(i, !exact_);
      if (!member.kind) continue;
      // The key's text is charged; a number key costs its entry only.
      if (!member.numberKey && !member.keyText) continue;
      const Stored stored = Field(member);
      if (stored == Stored::Failed) return false;
      if (stored == Stored::None) continue;
      if (!Entry(member.keyText.value_or(std::string_view()))) return false;
      if (*member.kind == FDatatype::DT_REFERENCE && !Reference(hasParentName)) return false;
    }
    return !budget_.Exceeded();
  }

 private:
  enum class Stored { None, Value, Failed };

  Stored Field(const MemberShape& member) {
    switch (*member.kind) {
      case FDatatype::DT_STRING:
      case FDatatype::DT_REFERENCE:
        return TextField(member.text);
      case FDatatype::DT_CLASS:
        if (!member.child) return Stored::None;
        return Measure(*member.child, true) ? Stored::Value : Stored::Failed;
      default:
        return Stored::Value;
    }
  }

  Stored TextField(std::optional<std::string_view> stored) {
    if (!stored) return Stored::None;
    return Text(*stored) ? Stored::Value : Stored::Failed;
  }

  // The record of a reference whose id was stored (charged with the member above).
  bool Reference(bool hasParentName) {
    if (budget_.Exceeded()) return false;
    return budget_.Charge(kDecodedTableCost) && Entry("__typename") && Entry("refid") && Entry("fieldName") &&
           Entry("fieldCount") && (!hasParentName || Entry("parentName")) && Entry("number");
  }

  bool Entry(std::string_view key) { return budget_.Charge(kDecodedEntryCost + key.size()); }
  bool Text(std::string_view stored) {
    return exact_ ? texts_.Count(stored) : budget_.Charge(stored.size() + kDecodedEntryCost);
  }

  DecodeBudget& budget_;
  DecodedTexts texts_;
  bool exact_;
};

// An upper bound of what AttributeReader charges for a whole tree, every text charged as new, in
// one tight pass over the tables: AttributeMeasure's charges without the checks of a budget at every
// step. Reads that log (a value without a kind, a key or type name stored under another tag) are
// made as the decode makes them, so the pass logs what the decode logs.
//
// The same charges can be made from the verifier's own walk (VerifyBundle with a visitor, which hands
// over every entry and member of the tree once verified): then a member the pass reads through a
// checked read or logs about makes the bound unknown instead, and the pass of its own measures that
// buffer, reading and logging as it does.
class UpperBound {
 public:
  explicit UpperBound(const std::string& buffer) : buffer_(&buffer) {}
  struct FromVerifierWalk {};
  explicit UpperBound(FromVerifierWalk) : buffer_(nullptr), walked_(true) {}

  std::uint64_t Of(const ofbs::TClass* cls, bool hasParentName) {
    Add(kDecodedTableCost);
    const auto* members = cls ? cls->members() : nullptr;
    if (members == nullptr || members->size() == 0) return spent_;
    const ofbs::Member* first = members->Get(0);
    if (auto name = TypeName(first)) Add(name->size() + kDecodedEntryCost + Entry(kTypeNameKey));
    const flatbuffers::uoffset_t n = members->size();
    for (flatbuffers::uoffset_t i = 1; i < n; ++i) {
      // The tables of a record lie together but are met in a chain of reads: the next member's table
      // is fetched while this one is measured.
      if (i + 1 < n) __builtin_prefetch(members->Get(i + 1));
      MemberOf(members->Get(i), hasParentName);
    }
    return spent_;
  }
  // Members stored under "__reference_uuid" (with a text) met by the pass.
  std::size_t ids() const { return ids_; }
  std::uint64_t spent() const { return spent_; }

  // The verifier walk's steps: an entry, and a member of it (the first one is its type name).
  void EntryMet() { Add(kDecodedTableCost); }
  void MemberMet(const ofbs::Member* m, std::uint32_t index, bool hasParentName) {
    if (index > 0) {
      MemberOf(m, hasParentName);
      return;
    }
    if (m->value_type() != ofbs::Type::TString) {
      known_ = false;  // read through a checked read
      return;
    }
    if (auto name = TypeName(m)) Add(name->size() + kDecodedEntryCost + Entry(kTypeNameKey));
  }
  // False when a member met in the verifier's walk needs the pass of its own.
  bool known() const { return known_; }

 private:
  static constexpr std::string_view kReferenceIdKey = "__reference_uuid";
  static constexpr std::string_view kTypeNameKey = "__typename";
  static constexpr std::uint64_t Entry(std::string_view key) { return kDecodedEntryCost + key.size(); }
  // What the reference record of a stored reference adds (its table and six entries, "parentName"
  // only where the entry has a name).
  static constexpr std::uint64_t kReferenceCost =
      kDecodedTableCost + 5 * kDecodedEntryCost + 10 + 5 + 9 + 10 + 6;
  static constexpr std::uint64_t kParentNameCost = kDecodedEntryCost + 10;

  void Add(std::uint64_t bytes) {
    spent_ = bytes > ~std::uint64_t{0} - spent_ ? ~std::uint64_t{0} : spent_ + bytes;
  }

  std::optional<std::string_view> TypeName(const ofbs::Member* m) const {
    if (m->value_type() != ofbs::Type::TString) return member::AsString(*buffer_, m);  // checked, as read
    const auto* t = static_cast<const ofbs::TString*>(m->value());
    if (t == nullptr || t->value() == nullptr) return std::nullopt;
    return t->value()->string_view();
  }

  void MemberOf(const ofbs::Member* m, bool hasParentName) {
    const ofbs::Type tag = m->value_type();
    if (!member::KindOfTag(static_cast<std::uint8_t>(tag))) {
      if (walked_) {
        known_ = false;
        return;
      }
      ERROR("Unknow type");
      return;
    }
    std::uint64_t key = kDecodedEntryCost;
    const ofbs::Type keyType = m->key_type();
    if (keyType == ofbs::Type::TString) {
      const auto* t = static_cast<const ofbs::TString*>(m->key());
      if (t == nullptr || t->value() == nullptr) return;
      key += t->value()->size();
    } else if (keyType != ofbs::Type::TInt) {
      if (walked_) {
        known_ = false;
        return;
      }
      auto text = member::KeyText(*buffer_, m);  // checked, as read
      if (!text) return;
      key += text->size();
    }
    switch (tag) {
      case ofbs::Type::TString: {
        const auto* t = static_cast<const ofbs::TString*>(m->value());
        if (t == nullptr || t->value() == nullptr) return;
        Add(t->value()->size() + kDecodedEntryCost + key);
        if (key == kDecodedEntryCost + kReferenceIdKey.size() && keyType == ofbs::Type::TString &&
            static_cast<const ofbs::TString*>(m->key())->value()->string_view() == kReferenceIdKey)
          ++ids_;
        return;
      }
      case ofbs::Type::TRefrence: {
        const auto* t = static_cast<const ofbs::TRefrence*>(m->value());
        if (t == nullptr || t->value() == nullptr) return;
        Add(t->value()->size() + kDecodedEntryCost + key + kReferenceCost +
            (hasParentName ? kParentNameCost : 0));
        return;
      }
      case ofbs::Type::TClass: {
        const auto* child = static_cast<const ofbs::TClass*>(m->value());
        if (child == nullptr) return;
        if (!walked_) Of(child, true);  // the verifier's walk meets the child entry itself
        Add(key);
        return;
      }
      default:
        Add(key);
        return;
    }
  }

  const std::string* buffer_;
  bool walked_ = false;
  bool known_ = true;
  std::uint64_t spent_ = 0;
  std::size_t ids_ = 0;
};

}  // namespace

class WalkedMeasure::Bound : public UpperBound {
 public:
  Bound() : UpperBound(FromVerifierWalk{}) {}
};

WalkedMeasure::WalkedMeasure() : bound_(std::make_unique<Bound>()) {}
WalkedMeasure::~WalkedMeasure() = default;

void WalkedMeasure::Entry() {
  bound_->EntryMet();
}

void WalkedMeasure::Member(const void* member, std::uint32_t index, bool hasParentName) {
  bound_->MemberMet(static_cast<const ofbs::Member*>(member), index, hasParentName);
}

TablePtr ReadAttributeMap(const EntryView& entry, const Value& parentName, DecodeBudget& budget) {
  return AttributeReader(budget).Read(entry, parentName);
}

namespace {

// The bound charged when it fits what is left of the budget; otherwise the decode's own count
// decides, and logs its refusal.
bool FitsWithin(std::uint64_t bound, const EntryView& entry, DecodeBudget& budget) {
  if (bound <= budget.Limit() - std::min(budget.Limit(), budget.Spent())) return budget.Charge(bound);
  return AttributeMeasure(budget, true).Measure(entry, false);
}

}  // namespace

bool AttributeMapFits(const EntryView& entry, DecodeBudget& budget, std::size_t* storedIds) {
  // Most buffers fit even when every text is charged as new; only those that do not are measured
  // with the decode's own count, whose refusal is logged.
  if (entry.buffer() != nullptr) {
    UpperBound measure(*entry.buffer());
    const std::uint64_t bound = measure.Of(entry.table(), false);
    if (storedIds != nullptr) *storedIds = measure.ids();
    return FitsWithin(bound, entry, budget);
  }
  return AttributeMeasure(budget, true).Measure(entry, false);
}

bool AttributeMapFits(const EntryView& entry, DecodeBudget& budget, std::size_t* storedIds,
                      const WalkedMeasure& walked) {
  if (entry.buffer() == nullptr || !walked.bound_->known()) return AttributeMapFits(entry, budget, storedIds);
  if (storedIds != nullptr) *storedIds = walked.bound_->ids();
  return FitsWithin(walked.bound_->spent(), entry, budget);
}

TablePtr ReadAttributeMap(const FDecoder& decoder, const Value& parentName) {
  DecodeBudget budget = DecodeBudget::ForBuffer(decoder.BufferSize());
  return ReadAttributeMap(decoder, parentName, budget);
}

TablePtr ReadAttributeMap(const FDecoder& decoder, const Value& parentName, DecodeBudget& budget) {
  return AttributeReader(budget).Read(decoder.View(), parentName);
}

TablePtr ReadMemoryTable(std::string bytes) {
  const std::size_t size = bytes.size();
  auto serializer = FSerializer::Make();
  auto data = serializer->GetDecoderFromBuffer(std::move(bytes));
  if (!data) return nullptr;
  DecodeBudget budget = DecodeBudget::ForBuffer(size);
  TablePtr attributes = AttributeReader(budget).Read(data->View(), Value());
  if (!attributes) return nullptr;
  TablePtr entry = Table::Make();
  entry->rawset("version", serializer->GetVersion());
  entry->rawset("typename", attributes->rawget("__typename"));
  entry->rawset("attributes", Value(attributes));
  return Table::List({Value(entry)});
}

}  // namespace glimmora::core::bundle
