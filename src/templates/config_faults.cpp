/*
 * Records faults without stopping the reading. Take merges a part's record without logging again,
 * since Error already logged those lines.
 */
#include "templates/config_faults.h"

#include "core/logging.h"

namespace glimmora::templates {

void ConfigFaults::Error(const std::string& line) {
  core::ERROR(line);
  if (!any) first = line;
  any = true;
}

void ConfigFaults::Take(const ConfigFaults& part) {
  if (!any) first = part.first;
  any = any || part.any;
}

std::optional<std::string> ConfigText(const value::Value& value) {
  if (const std::string* text = value.asString()) return *text;
  return std::nullopt;
}

}  // namespace glimmora::templates
