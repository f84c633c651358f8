#include "value/install.h"

#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/hash_code.h"
#include "value/text_keys.h"

namespace glimmora::value {

constexpr runtime::Library kLibrary{"value", {}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<TypeIds>();
  runtime.Provide<ClassTable>();
  runtime.Provide<TextKeys>();
}

}  // namespace glimmora::value
