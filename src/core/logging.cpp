#include "core/logging.h"

#include "core/value/text_form.h"
#include "platform/corelib/log.h"

namespace glimmora::core {

void LOG(const Value& value) {
  corelib::ILogSystem::Instance().Log(ToText(value));
}
void WARNING(const Value& value) {
  corelib::ILogSystem::Instance().Warning(ToText(value));
}
void ERROR(const Value& value) {
  corelib::ILogSystem::Instance().Error(ToText(value));
}

}  // namespace glimmora::core
