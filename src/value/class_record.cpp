#include "value/class_record.h"

#include <string>

namespace glimmora::value {

void Table::CountChange() {
  ++static_cast<ClassRecord*>(this)->changes_;
}

void ClassRecord::def(std::string_view name, std::function<Values(const Values&)> body) {
  rawset(name, Value(MakeFunction(std::string(name), std::move(body))));
}

void ClassRecord::defDirect(std::string_view name, DirectBody body) {
  rawset(name, Value(MakeDirectFunction(std::string(name), std::move(body))));
}

}  // namespace glimmora::value
