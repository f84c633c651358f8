#pragma once
// The texts of one decode (internal to the bundle module): a text stored once in a buffer and named
// from many places is made into a value once and handed out again for every place that names it.
// Each hand-out is charged to the decode's budget for the text's size: values share the characters,
// but the tree answers for every place that names the text (written out as text or JSON, each place
// is a copy), so a buffer naming one text thousands of times stays past its budget.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/bundle/decode_budget.h"
#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core::bundle {

class DecodedTexts {
 public:
  explicit DecodedTexts(DecodeBudget& budget);

  // The value of a text that lies in the buffer being decoded; none once the budget is passed.
  std::optional<Value> Take(std::string_view stored);
  // Charges the text as Take does without making its value (a decode that only measures); false
  // once the budget is passed. A set of texts is used either to take or to count.
  bool Count(std::string_view stored);

 private:
  struct Slot {
    const char* stored = nullptr;  // the address of the stored characters; null for a free slot
    Value value;
  };
  Slot& SlotOf(const char* stored);
  void Grow();
  Value Shared(std::string_view stored);

  DecodeBudget& budget_;
  // One slot per text of the buffer, found by the address of its characters (open addressing, a
  // power-of-two size kept at most half full): a decode makes thousands of texts, and a node per
  // text in a chained map cost more than the texts themselves.
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

}  // namespace glimmora::core::bundle
