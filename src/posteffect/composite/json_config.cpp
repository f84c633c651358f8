/*
 * Decodes an effect's configuration text when it differs from the last one seen, and reads numbers
 * from the lists inside it.
 */
#include "posteffect/composite/json_config.h"

#include "core/json/json_reader.h"
#include "platform/corelib/log.h"

namespace glimmora::posteffect {

value::TablePtr JsonConfig::Changed(const value::Value& field, std::string_view what) {
  const std::string* text = field.asString();
  // A value that is not text leaves last_ alone, so the same text coming back afterwards is not
  // new.
  if (!text || (last_ && *last_ == *text)) return nullptr;
  // Stored before decoding, so a malformed text is not decoded again on the next call.
  last_ = *text;
  std::string error;
  std::optional<value::Value> decoded = core::ReadJsonText(*text, error);
  value::TablePtr table = decoded ? decoded->asTable() : nullptr;
  if (!table) {
    corelib::LogError(std::string(what) + ": the configuration " + *text + " is not a JSON object" +
                      (error.empty() ? "" : " (" + error + ")") + "; the previous one stays");
    return nullptr;
  }
  return table;
}

std::optional<double> ListNumber(const value::Value& list, int index) {
  const value::TablePtr table = list.asTable();
  if (!table) return std::nullopt;
  return table->rawget(static_cast<std::int64_t>(index)).asNumber();
}

}  // namespace glimmora::posteffect
