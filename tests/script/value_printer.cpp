// How test failures show runtime values.
#include <ostream>

#include "core/value_names.h"
#include "value/text_form.h"
#include "value/value.h"

namespace glimmora::core {

void PrintTo(const Value& value, std::ostream* out) {
  *out << KindName(value.kind()) << " " << ToText(value);
}

}  // namespace glimmora::core
