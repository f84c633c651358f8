#include "avatar/cartoon/install.h"

#include "avatar/cartoon/loader.h"
#include "avatar/cartoon/resloader.h"
#include "avatar/cartoon/web.h"
#include "core/install.h"
#include "platform/http/install.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::cartoon {

constexpr runtime::Library kLibrary{"avatar_cartoon", {&core::kLibrary, &http::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<Web>();
  runtime.Provide<ResLoader>();
  runtime.Provide<Loader>();
}

}  // namespace glimmora::avatar::cartoon
