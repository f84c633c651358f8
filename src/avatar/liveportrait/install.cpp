/*
 * Provides a runtime with the keyframe player, the portrait detector, the mouth rig and the live
 * portrait that drives them, once the libraries they build on are in place.
 */
#include "avatar/liveportrait/install.h"

#include "avatar/facemorph/install.h"
#include "avatar/liveportrait/live_portrait.h"
#include "avatar/liveportrait/mouth_rig.h"
#include "avatar/liveportrait/portrait_anim.h"
#include "avatar/liveportrait/portrait_ml.h"
#include "core/install.h"
#include "platform/face/install.h"
#include "platform/host/install.h"
#include "render/install.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::liveportrait {

// The face-morph library is listed because the default portrait model takes its triangle list from
// there.
constexpr runtime::Library kLibrary{
    "avatar_liveportrait",
    {&render::kLibrary, &face::kLibrary, &host::kLibrary, &core::kLibrary, &avatar::facemorph::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<portraitAnim>();
  runtime.Provide<portraitml>();
  runtime.Provide<mouthrig>();
  runtime.Provide<liveportrait>();
}

}  // namespace glimmora::avatar::liveportrait
