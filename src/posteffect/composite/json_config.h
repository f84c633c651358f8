#pragma once
// A configuration text of an effect, applied once per new text: the decoded table of a text that
// differs from the one seen last, nothing for the same text again. A text that is not a JSON object
// is logged (once per text) and answers nothing, so the effect keeps its previous state.
#include <optional>
#include <string>
#include <string_view>

#include "value/table.h"
#include "value/value.h"

namespace glimmora::posteffect {

class JsonConfig {
 public:
  // The decoded object when `field` holds a new text; `what` names the effect in the log.
  value::TablePtr Changed(const value::Value& field, std::string_view what);
  // Forgets the last text, so that the next look applies it again.
  void Forget() { last_.reset(); }

 private:
  std::optional<std::string> last_;
};

// The number at position `index` (from 1) of a list, or nothing.
std::optional<double> ListNumber(const value::Value& list, int index);

}  // namespace glimmora::posteffect
