// How test failures show runtime values.
#include <ostream>

#include "core/value/text_form.h"
#include "core/value/value.h"

namespace glimmora::core {

void PrintTo(const Value& value, std::ostream* out) {
  *out << KindName(value.kind()) << " " << ToText(value);
}

}  // namespace glimmora::core
