#pragma once
#include "core/value_names.h"
// Checks of bundle bytes with the FlatBuffers verifier (internal to the bundle module).
#include <cstdint>
#include <string>

namespace glimmora::core::bundle {

// The whole buffer: a root TClass whose every table, string and vector lies inside the bytes.
bool VerifyBundle(const std::string& bytes);
// The same walk as VerifyBundle's, which in the same pass hands every member of the Data entry's tree
// (the root's second member, when it holds an entry) to `measure` once the verifier has passed it:
// member(m, index, hasParentName) with m an ofbs::Member of the entry being walked, index its place
// (from 0), hasParentName false for the Data entry's own members only; entry() at the start of each
// entry of that tree. A shared table is handed over each time the walk meets it, as a decode meets it.
class VerifiedTreeVisitor {
 public:
  virtual ~VerifiedTreeVisitor() = default;
  virtual void Entry() = 0;
  virtual void Member(const void* member, std::uint32_t index, bool hasParentName) = 0;
};
bool VerifyBundle(const std::string& bytes, VerifiedTreeVisitor& visitor);
// The table at `table` (inside `bytes`) read as a table of the union tag `tag`.
bool VerifyTableAs(const std::string& bytes, const void* table, std::uint8_t tag);

}  // namespace glimmora::core::bundle
