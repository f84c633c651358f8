/*
 * Puts the pose pipeline into a runtime: kLibrary names the libraries it needs and the step to
 * run, and Install provides the objects and then registers the script modules over them.
 */
#include "platform/posepipeline/install.h"

#include "avatar/halvine3d/install.h"
#include "platform/posepipeline/camera_correction.h"
#include "platform/posepipeline/collisionhandler.h"
#include "platform/posepipeline/debug_views.h"
#include "platform/posepipeline/filters.h"
#include "platform/posepipeline/fitting_modules.h"
#include "platform/posepipeline/laplacianretarget.h"
#include "platform/posepipeline/script_modules.h"
#include "platform/posepipeline/skeletonfit_pos.h"
#include "platform/posepipeline/vnectdection.h"
#include "platform/posepipeline/vnectdection_file.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "script/install.h"

namespace glimmora::posepipeline {

// The header's extern declaration gives this constant external linkage; constexpr alone would keep
// it inside this file.
constexpr runtime::Library kLibrary{
    "posepipeline", {&avatar::halvine3d::kLibrary, &render::kLibrary, &script::kLibrary}, &Install};

// The two Register calls come last because they fetch the provided types with runtime.Get.
// laplacianretarget in turn reads its bones from collisionhandler when it is constructed.
void Install(runtime::Runtime& runtime) {
  runtime.Provide<vnectdection>();
  runtime.Provide<lowpassfilter>();
  runtime.Provide<fourier_filtering>();
  runtime.Provide<exp_moving_avg>();
  runtime.Provide<debugske>();
  runtime.Provide<debug2d>();
  runtime.Provide<collisionhandler>();
  runtime.Provide<vnectdection_file>();
  runtime.Provide<camera_correction>();
  runtime.Provide<skeletonfit_pos>();
  runtime.Provide<laplacianretarget>();
  RegisterScriptModules(runtime);
  RegisterFittingModules(runtime);
}

}  // namespace glimmora::posepipeline
