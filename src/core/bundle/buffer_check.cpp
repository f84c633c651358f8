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

bool VerifyTableAs(const std::string& bytes, const void* table, std::uint8_t tag) {
  if (table == nullptr) return true;
  auto verifier = MakeVerifier(bytes);
  return ofbs::VerifyType(verifier, table, static_cast<ofbs::Type>(tag));
}

}  // namespace glimmora::core::bundle
