#include "behaviors/install.h"

#include "behaviors/tracking/track_blendshape.h"
#include "behaviors/tracking/tracking_behavior.h"
#include "behaviors/transition/sticker_transition_classes.h"
#include "core/behavior/behavior_loader.h"
#include "runtime/runtime.h"

namespace glimmora::behaviors {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("behaviors",
                            {"core", "engine", "bundle_loading", "vision", "editor", "face", "avatarhub"}))
    return;
  transition::RegisterStickerTransitionClasses();
  using tracking::TrackBlendshape;
  using tracking::TrackingBehavior;
  core::RegisterBehaviorFile(tracking::kTrackingBehaviorPath, [] {
    return value::Value(std::static_pointer_cast<value::Table>(TrackingBehavior::Class()));
  });
  core::RegisterBehaviorFile(tracking::kTrackBlendshapePath, [] {
    return value::Value(std::static_pointer_cast<value::Table>(TrackBlendshape::Class()));
  });
}

}  // namespace glimmora::behaviors
