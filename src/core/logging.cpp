/*
 * Turns a value into text with ToText and passes it to the core log at the matching level.
 */
#include "core/logging.h"

#include "platform/corelib/log.h"
#include "value/text_form.h"

namespace glimmora::core {

void LOG(const Value& value) {
  corelib::LogInfo(ToText(value));
}
void WARNING(const Value& value) {
  corelib::LogWarning(ToText(value));
}
void ERROR(const Value& value) {
  corelib::LogError(ToText(value));
}

}  // namespace glimmora::core
