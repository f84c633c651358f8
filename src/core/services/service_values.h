#pragma once
// Values of the dynamic layer and the values that cross to worker services, converted both ways.
// Conversions run on the script thread: a payload becomes its engine object there (a decoded texture
// becomes a texture). Lists and records are copied; functions, objects with behaviour and engine
// objects do not cross (logged, absent), and nesting deeper than 64 levels is cut (logged).
#include "core/value_names.h"
#include "platform/corelib/services/service_value.h"
#include "value/value.h"

namespace glimmora::core {

Value ToValue(const corelib::ServiceValue& value);
Values ToValues(const corelib::ServiceValues& values);

corelib::ServiceValue ToServiceValue(const Value& value);
corelib::ServiceValues ToServiceValues(const Values& values);

}  // namespace glimmora::core
