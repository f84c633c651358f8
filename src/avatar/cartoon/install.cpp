#include "avatar/cartoon/install.h"

#include "avatar/cartoon/loader.h"
#include "avatar/cartoon/resloader.h"
#include "avatar/cartoon/web.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::cartoon {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<Web>();
  runtime.Provide<ResLoader>();
  runtime.Provide<Loader>();
}

}  // namespace glimmora::avatar::cartoon
