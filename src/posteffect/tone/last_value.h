#pragma once
// A last-value cache of one field: empty at first, so the first look sees a change; afterwards a
// change is a value that differs from the one remembered at the last write.
#include <optional>

#include "value/value.h"

namespace glimmora::posteffect {

class LastValue {
 public:
  // True, remembering the value, when it differs from the one remembered last.
  bool Changed(const value::Value& value) {
    if (last_ && *last_ == value) return false;
    last_ = value;
    return true;
  }

 private:
  std::optional<value::Value> last_;
};

}  // namespace glimmora::posteffect
