/*
 * Declares the mini-game library with the libraries it depends on and its install function, which
 * provides the shared services and registers the built-in game and the light-game feature.
 */
#include "minigame/install.h"

#include "behaviortree/install.h"
#include "core/install.h"
#include "detection_sources/install.h"
#include "feature/feature_catalogue.h"
#include "feature/install.h"
#include "minigame/bigmouth/bigmouthgame.h"
#include "minigame/bigmouth/game_modules.h"
#include "minigame/lightgame.h"
#include "minigame/lightgame_feature.h"
#include "minigame/manipulatepartical/soundcontrol.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "script/install.h"
#include "sound/install.h"
#include "sticker/install.h"

namespace glimmora::minigame {

constexpr runtime::Library kLibrary{
    "minigame",
    {&behaviortree::kLibrary, &detection_sources::kLibrary, &sound::kLibrary, &render::kLibrary,
     &script::kLibrary, &core::kLibrary, &sticker::kLibrary, &feature::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<lightgame>();
  runtime.Provide<manipulatepartical::SharedSoundControl>();
  runtime.Provide<bigmouth::GameModules>();
  // This looks up the lightgame provided above, so that Provide call has to come first.
  runtime.Get<lightgame>().RegisterBuiltinGame(kBuiltinGameScript, kBuiltinGameFolder, bigmouth::MakeGame);
  // Only a factory is registered; the feature itself is built when the factory is called with a
  // runtime.
  runtime.Get<feature::FeatureCatalogue>().Register(
      feature::modules::kLightGame, [](runtime::Runtime& rt) { return MakeLightGameFeature(rt); });
}

}  // namespace glimmora::minigame
