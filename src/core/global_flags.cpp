#include "core/global_flags.h"
#include "runtime/runtime.h"

namespace glimmora::core {

Table& GlobalFlags() {
  static const char key = 0;
  return *runtime::Current().Local<TablePtr>(&key, [] { return Table::Make(); });
}

bool IsFlagSet(std::string_view name) {
  return GlobalFlags().rawget(name).truthy();
}

void SetFlag(std::string_view name, Value value) {
  GlobalFlags().rawset(name, std::move(value));
}

}  // namespace glimmora::core
