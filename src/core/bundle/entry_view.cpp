#include "core/bundle/entry_view.h"

#include "core/bundle/member_reads.h"
#include "core/bundle/schema/ofbs_generated.h"

namespace glimmora::core::bundle {

EntryView::EntryView(const std::string& buffer, const ofbs::TClass* cls) : buffer_(&buffer), cls_(cls) {
  if (cls_ != nullptr && cls_->members() != nullptr) {
    members_ = cls_->members();
    size_ = cls_->members()->size();
  }
}

const ofbs::Member* EntryView::At(std::int64_t i) const {
  if (i < 1 || i > size_) return nullptr;
  using Members = flatbuffers::Vector<flatbuffers::Offset<ofbs::Member>>;
  return static_cast<const Members*>(members_)->Get(static_cast<flatbuffers::uoffset_t>(i - 1));
}

std::int64_t EntryView::Find(std::string_view key) const {
  for (std::int64_t i = 1; i <= size_; ++i) {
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
  return EntryView(*buffer_, cls);
}

MemberShape EntryView::ShapeOf(std::int64_t i, bool logUnknownKind) const {
  return member::ShapeOf(*buffer_, At(i), logUnknownKind);
}

}  // namespace glimmora::core::bundle
