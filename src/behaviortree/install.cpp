#include "behaviortree/install.h"

#include "behaviortree/tressel3.h"
#include "runtime/runtime.h"

namespace glimmora::behaviortree {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<Tressel3>();
}

}  // namespace glimmora::behaviortree
