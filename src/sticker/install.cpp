/*
 * Provides the sticker system's objects to a runtime and registers its two features in the
 * catalogue. `kLibrary` ties Install to the libraries that must be installed first, because
 * Install already asks the runtime for the FeatureCatalogue.
 */
#include "sticker/install.h"

#include "behaviortree/install.h"
#include "core/install.h"
#include "detection/install.h"
#include "detection_sources/install.h"
#include "feature/feature_catalogue.h"
#include "feature/install.h"
#include "platform/host/install.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "sound/install.h"
#include "sticker/behavior/cutebehavior.h"
#include "sticker/entry/glimmora.h"
#include "sticker/haircolor/hair_render_target.h"
#include "sticker/headtarget/element_managers.h"
#include "sticker/sticker_features.h"
#include "sticker/transition/sticker_random.h"

namespace glimmora::sticker {

// The `extern` declaration in install.h gives this constant external linkage; a constexpr object
// alone would be local to this source file.
constexpr runtime::Library kLibrary{
    "sticker",
    {&render::kLibrary, &core::kLibrary, &detection::kLibrary, &detection_sources::kLibrary, &host::kLibrary,
     &behaviortree::kLibrary, &sound::kLibrary, &feature::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<glimmora>();
  runtime.Provide<cutebehavior>();
  runtime.Provide<ElementManagers>();
  runtime.Provide<hairtarget>();
  runtime.Provide<StickerRandom>();
  // The sticker system and its pupil stickers take their slots of the camera entry.
  auto& catalogue = runtime.Get<feature::FeatureCatalogue>();
  // Captures nothing: the feature is made with the runtime passed at the call.
  catalogue.Register(feature::modules::kSticker, [](runtime::Runtime& rt) { return MakeStickerFeature(rt); });
  catalogue.Register(feature::modules::kPupils, [](runtime::Runtime& rt) { return MakePupilFeature(rt); });
}

}  // namespace glimmora::sticker
