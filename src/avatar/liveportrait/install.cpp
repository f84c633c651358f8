#include "avatar/liveportrait/install.h"

#include "avatar/liveportrait/live_portrait.h"
#include "avatar/liveportrait/mouth_rig.h"
#include "avatar/liveportrait/portrait_anim.h"
#include "avatar/liveportrait/portrait_ml.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::liveportrait {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<portraitAnim>();
  runtime.Provide<portraitml>();
  runtime.Provide<mouthrig>();
  runtime.Provide<liveportrait>();
}

}  // namespace glimmora::avatar::liveportrait
