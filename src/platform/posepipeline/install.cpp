#include "platform/posepipeline/install.h"

#include "platform/posepipeline/collisionhandler.h"
#include "platform/posepipeline/debug_views.h"
#include "platform/posepipeline/filters.h"
#include "platform/posepipeline/script_modules.h"
#include "platform/posepipeline/vnectdection.h"
#include "runtime/runtime.h"

namespace glimmora::posepipeline {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<vnectdection>();
  runtime.Provide<lowpassfilter>();
  runtime.Provide<fourier_filtering>();
  runtime.Provide<exp_moving_avg>();
  runtime.Provide<debugske>();
  runtime.Provide<debug2d>();
  runtime.Provide<collisionhandler>();
  RegisterScriptModules(runtime);
}

}  // namespace glimmora::posepipeline
