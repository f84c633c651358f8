#include "core/bundle/buffer_check.h"

#include <algorithm>

#include "core/bundle/schema/ofbs_generated.h"

namespace glimmora::core::bundle {
namespace {

// Deep scene trees nest two tables per level (Member, TClass); the table count is bounded by the
// size anyway, since every table takes at least four bytes.
constexpr flatbuffers::uoffset_t kMaxDepth = 1024;

flatbuffers::Verifier MakeVerifier(const std::string& bytes) {
  const auto tables = static_cast<flatbuffers::uoffset_t>(
      std::min<std::size_t>(bytes.size() / 4 + 16, FLATBUFFERS_MAX_BUFFER_SIZE / 4));
  return flatbuffers::Verifier(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), kMaxDepth,
                               tables);
}

}  // namespace

bool VerifyBundle(const std::string& bytes) {
  if (bytes.size() < sizeof(flatbuffers::uoffset_t) || bytes.size() >= FLATBUFFERS_MAX_BUFFER_SIZE)
    return false;
  auto verifier = MakeVerifier(bytes);
  return ofbs::VerifyTClassBuffer(verifier);
}

namespace {

// TClass::Verify and Member::Verify as generated, written out so that the members of the Data entry's
// tree are handed to the visitor as the walk passes them.
class VisitingWalk {
 public:
  VisitingWalk(flatbuffers::Verifier& verifier, VerifiedTreeVisitor& visitor)
      : verifier_(verifier), visitor_(visitor) {}

  // The root: its members verified, the second one's entry visited.
  bool Root(const ofbs::TClass* root) { return Class(root, Visit::Root); }

 private:
  enum class Visit : std::uint8_t { Root, No, Data, Nested };

  bool Class(const ofbs::TClass* cls, Visit visit) {
    const auto* table = reinterpret_cast<const flatbuffers::Table*>(cls);
    if (!table->VerifyTableStart(verifier_) || !table->VerifyOffset(verifier_, ofbs::TClass::VT_MEMBERS))
      return false;
    const auto* members = cls->members();
    if (!verifier_.VerifyVector(members)) return false;
    const bool visited = visit == Visit::Data || visit == Visit::Nested;
    if (visited) visitor_.Entry();
    if (members != nullptr) {
      for (flatbuffers::uoffset_t i = 0; i < members->size(); ++i) {
        const ofbs::Member* member = members->Get(i);
        // The entry below the root's second member is the Data entry; below a visited entry every
        // entry is visited.
        const Visit below = visit == Visit::Root ? (i == 1 ? Visit::Data : Visit::No)
                            : visited            ? Visit::Nested
                                                 : Visit::No;
        if (!Member(member, below)) return false;
        if (visited) visitor_.Member(member, i, visit == Visit::Nested);
      }
    }
    return verifier_.EndTable();
  }

  bool Member(const ofbs::Member* member, Visit below) {
    const auto* table = reinterpret_cast<const flatbuffers::Table*>(member);
    if (!(table->VerifyTableStart(verifier_) &&
          table->VerifyField<std::uint8_t>(verifier_, ofbs::Member::VT_KEY_TYPE, 1) &&
          table->VerifyOffset(verifier_, ofbs::Member::VT_KEY) &&
          ofbs::VerifyType(verifier_, member->key(), member->key_type()) &&
          table->VerifyField<std::uint8_t>(verifier_, ofbs::Member::VT_VALUE_TYPE, 1) &&
          table->VerifyOffset(verifier_, ofbs::Member::VT_VALUE)))
      return false;
    if (member->value_type() == ofbs::Type::TClass) {
      // VerifyType's verifier.VerifyTable(ptr) of an entry: none, or the entry verified.
      const auto* child = static_cast<const ofbs::TClass*>(member->value());
      if (child != nullptr && !Class(child, below)) return false;
    } else if (!ofbs::VerifyType(verifier_, member->value(), member->value_type())) {
      return false;
    }
    return verifier_.EndTable();
  }

  flatbuffers::Verifier& verifier_;
  VerifiedTreeVisitor& visitor_;
};

}  // namespace

bool VerifyBundle(const std::string& bytes, VerifiedTreeVisitor& visitor) {
  if (bytes.size() < sizeof(flatbuffers::uoffset_t) || bytes.size() >= FLATBUFFERS_MAX_BUFFER_SIZE)
    return false;
  auto verifier = MakeVerifier(bytes);
  // VerifyTClassBuffer's start: the buffer's least size and the root's offset.
  {
    using namespace flatbuffers;  // the macro names the library's types unqualified
    if (!verifier.Check(bytes.size() >= FLATBUFFERS_MIN_BUFFER_SIZE)) return false;
  }
  const auto offset = verifier.VerifyOffset(0);
  if (!verifier.Check(offset != 0)) return false;
  return VisitingWalk(verifier, visitor).Root(reinterpret_cast<const ofbs::TClass*>(bytes.data() + offset));
}

bool VerifyTableAs(const std::string& bytes, const void* table, std::uint8_t tag) {
  if (table == nullptr) return true;
  auto verifier = MakeVerifier(bytes);
  return ofbs::VerifyType(verifier, table, static_cast<ofbs::Type>(tag));
}

}  // namespace glimmora::core::bundle
