#include "core/global_flags.h"

namespace glimmora::core {

Table& GlobalFlags() {
  static TablePtr flags = Table::Make();
  return *flags;
}

bool IsFlagSet(std::string_view name) {
  return GlobalFlags().rawget(name).truthy();
}

void SetFlag(std::string_view name, Value value) {
  GlobalFlags().rawset(name, std::move(value));
}

}  // namespace glimmora::core
