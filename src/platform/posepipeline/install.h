#pragma once
// The pose pipeline's stand-ins in a runtime: one of each module per runtime (runtime.Get<T>(): the
// estimator vnectdection, the filters lowpassfilter, fourier_filtering and exp_moving_avg, the debug
// views debugske and debug2d, the collision terms collisionhandler; for the pose-driving test entry the
// file-driven estimator vnectdection_file, the camera correction camera_correction, the skeleton fit
// skeletonfit_pos and the retargeting laplacianretarget), and the script modules that hand the same
// objects out under their module names ("avatar.posedection.vnectdection",
// "avatar.filter.lowpassfilter", "avatar.filter.fourier_filtering", "avatar.filter.exp_moving_avg",
// "avatar.posedection.debugske", "avatar.posedection.debug2d", "avatar.retarget.collisionhandler",
// fitting_modules.h: "avatar.posedection.vnectdection_file", "avatar.skeletonfit.camera_correction",
// "avatar.skeletonfit.skeletonfit_pos", "avatar.retarget.laplacianretarget").
#include "runtime/library.h"

namespace glimmora::posepipeline {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::posepipeline
