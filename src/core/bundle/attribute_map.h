#pragma once
// The attribute map of a binary class entry: the decoded form that every bundle reader receives.
//   "__typename"   the text of member 1, whatever its key
//   every further member under its key (a text, or a whole number for number keys): booleans,
//   numbers and texts as themselves, class entries as nested maps, references as reference records
//   {"__typename" "reference", "refid", "fieldName", "fieldCount", "parentName", "number"}.
// Members whose value has no field kind are left out ("Unknow type" is logged). A decode runs within
// the budget of its buffer (decode_budget.h): past it the answer is none, with a logged error.
#include <cstdint>
#include <memory>
#include <string>

#include "core/bundle/buffer_check.h"
#include "core/bundle/decode_budget.h"
#include "core/bundle/entry_view.h"
#include "core/bundle/fdecoder.h"
#include "core/value_names.h"
#include "value/table.h"

namespace glimmora::core::bundle {

// `parentName` is the key of the entry in its parent entry (absent at the top); none past the budget.
TablePtr ReadAttributeMap(const FDecoder& decoder, const Value& parentName = {});
// The same within a budget that the caller holds across the decodes of one load.
TablePtr ReadAttributeMap(const FDecoder& decoder, const Value& parentName, DecodeBudget& budget);

// The attribute map of one entry of a verified buffer, within the caller's budget.
TablePtr ReadAttributeMap(const EntryView& entry, const Value& parentName, DecodeBudget& budget);
// Whether the attribute maps of the entry fit the budget, measured without building them: the
// same charges and the same refusal as the decode. Readers that read the buffer in place ask this
// first, so that a buffer refused as a decode is refused as a load too.
// `storedIds`, when given, takes the number of members stored under "__reference_uuid" (room for a
// load's map of stored ids).
bool AttributeMapFits(const EntryView& entry, DecodeBudget& budget, std::size_t* storedIds = nullptr);

// The same bound taken while the verifier walks a buffer (VerifyBundle with this as its visitor), so
// that the tree is not gone through a second time to measure the buffer's Data entry.
class WalkedMeasure : public VerifiedTreeVisitor {
 public:
  WalkedMeasure();
  ~WalkedMeasure() override;
  void Entry() override;
  void Member(const void* member, std::uint32_t index, bool hasParentName) override;

 private:
  friend bool AttributeMapFits(const EntryView&, DecodeBudget&, std::size_t*, const WalkedMeasure&);
  class Bound;
  std::unique_ptr<Bound> bound_;
};
// AttributeMapFits of the Data entry of the buffer `walked` has measured (the same charges, the same
// refusal); a buffer the walk could not measure is measured by a pass of its own.
bool AttributeMapFits(const EntryView& entry, DecodeBudget& budget, std::size_t* storedIds,
                      const WalkedMeasure& walked);

// The memory-table form of a whole buffer: a list whose only entry holds "version", "typename" and
// "attributes"; none for a buffer that does not read.
TablePtr ReadMemoryTable(std::string bytes);

}  // namespace glimmora::core::bundle
