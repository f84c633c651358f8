#pragma once
// What reading a template's config section finds wrong: each fault logged as an error line as it is
// found, the first one kept for the answer, the load failing at the end when there was any. Also the
// text reader the sections share.
#include <optional>
#include <string>

#include "value/value.h"

namespace glimmora::templates {

struct ConfigFaults {
  bool any = false;
  std::string first;
  void Error(const std::string& line);
  // The faults of a part read on its own, as if found here.
  void Take(const ConfigFaults& part);
};

// The text a value holds, or none.
std::optional<std::string> ConfigText(const value::Value& value);

}  // namespace glimmora::templates
