#pragma once
// The texts of one decode (internal to the bundle module): a text stored once in a buffer and named
// from many places is made into a value once and handed out again for every place that names it.
// Each hand-out is charged to the decode's budget for the text's size: values share the characters,
// but the tree answers for every place that names the text (written out as text or JSON, each place
// is a copy), so a buffer naming one text thousands of times stays past its budget.
#include <optional>
#include <string_view>
#include <unordered_map>

#include "core/bundle/decode_budget.h"
#include "core/value/value.h"

namespace glimmora::core::bundle {

class DecodedTexts {
 public:
  explicit DecodedTexts(DecodeBudget& budget);

  // The value of a text that lies in the buffer being decoded; none once the budget is passed.
  std::optional<Value> Take(std::string_view stored);

 private:
  DecodeBudget& budget_;
  // By the address of the stored characters: one entry per text of the buffer.
  std::unordered_map<const char*, Value> made_;
};

}  // namespace glimmora::core::bundle
