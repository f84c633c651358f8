/*
 * Passes the VR page's loader calls on to the runtime's SceneLoader, with an optional profiled
 * form around the per-frame update. The decorator wraps any VRLoader, so it works the same over
 * the runtime's loader and over one handed in by a test.
 */
#include "pages/vr/vr_loader.h"

#include "core/profiling/profile_scope.h"
#include "scenefx/scene_loader.h"

namespace glimmora::pages::vr {

void RuntimeVRLoader::Initialize() {
  loader_.Initialize();
}

bool RuntimeVRLoader::LoadVRScene(const std::string& path) {
  return loader_.LoadVRScene(path);
}

void RuntimeVRLoader::UpdateVRScene(double step) {
  loader_.UpdateVRScene(step);
}

bool RuntimeVRLoader::ReleaseVRScene() {
  return loader_.ReleaseVRScene();
}

void RuntimeVRLoader::ReleaseAllResource() {
  loader_.ReleaseAllResource();
}

// The closure refers to the wrapped loader itself and not to a copy, so that loader must outlive
// this object.
ProfiledVRUpdate::ProfiledVRUpdate(VRLoader& inner)
    : inner_(inner),
      update_(core::ProfileScope(value::MakeFunction("UpdateVRScene",
                                                     [&inner](const value::Values& args) {
                                                       const std::optional<double> step =
                                                           args.empty() ? std::nullopt : args[0].asNumber();
                                                       // The step travels as a script value; a missing or
                                                       // non-numeric argument becomes 0.
                                                       inner.UpdateVRScene(step.value_or(0));
                                                       return value::Values{};
                                                     }),
                                 kUpdateVRSceneScope)) {}

void ProfiledVRUpdate::UpdateVRScene(double step) {
  update_->body({value::Num(step)});
}

}  // namespace glimmora::pages::vr
