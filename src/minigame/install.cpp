#include "minigame/install.h"

#include "feature/feature_catalogue.h"
#include "minigame/bigmouth/bigmouthgame.h"
#include "minigame/bigmouth/game_modules.h"
#include "minigame/lightgame.h"
#include "minigame/lightgame_feature.h"
#include "minigame/manipulatepartical/soundcontrol.h"
#include "runtime/runtime.h"

namespace glimmora::minigame {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<lightgame>();
  runtime.Provide<manipulatepartical::SharedSoundControl>();
  runtime.Provide<bigmouth::GameModules>();
  runtime.Get<lightgame>().RegisterBuiltinGame(kBuiltinGameScript, kBuiltinGameFolder, bigmouth::MakeGame);
  runtime.Get<feature::FeatureCatalogue>().Register(
      feature::modules::kLightGame, [](runtime::Runtime& rt) { return MakeLightGameFeature(rt); });
}

}  // namespace glimmora::minigame
