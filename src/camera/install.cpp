#include "camera/install.h"

#include "camera/features/editor_scene_feature.h"
#include "camera/features/layer_scene_features.h"
#include "camera/features/lightgame_feature.h"
#include "camera/features/pupil_feature.h"
#include "camera/features/scene_loader_feature.h"
#include "camera/features/sticker_feature.h"
#include "feature/feature_catalogue.h"
#include "feature/script_garbage.h"
#include "runtime/runtime.h"
#include "script/script_host.h"

namespace glimmora::camera {

void Install(runtime::Runtime& runtime) {
  // The sticker system, its pupil stickers, the mini-game host, the scene loader, the editor-scene
  // manager, the comic sticker and the background, editor stylish and editor makeup managers take
  // their slots through the camera's own adapters.
  auto& catalogue = runtime.Get<feature::FeatureCatalogue>();
  catalogue.Register(feature::modules::kSticker, [](runtime::Runtime& rt) { return MakeStickerFeature(rt); });
  catalogue.Register(feature::modules::kLightGame,
                     [](runtime::Runtime& rt) { return MakeLightGameFeature(rt); });
  catalogue.Register(feature::modules::kSceneLoader,
                     [](runtime::Runtime& rt) { return MakeSceneLoaderFeature(rt); });
  catalogue.Register(feature::modules::kEditorScene,
                     [](runtime::Runtime& rt) { return MakeEditorSceneFeature(rt); });
  catalogue.Register(feature::modules::kComic,
                     [](runtime::Runtime& rt) { return MakeDetectMagicFeature(rt); });
  catalogue.Register(feature::modules::kPupils, [](runtime::Runtime& rt) { return MakePupilFeature(rt); });
  catalogue.Register(feature::modules::kBackground,
                     [](runtime::Runtime& rt) { return MakeBackgroundFeature(rt); });
  catalogue.Register(feature::modules::kEditorStylish,
                     [](runtime::Runtime& rt) { return MakeEditorStylishFeature(rt); });
  catalogue.Register(feature::modules::kEditorMakeup,
                     [](runtime::Runtime& rt) { return MakeEditorMakeupFeature(rt); });
  // The package scripts' state goes with every full collection the entries ask for.
  runtime.Get<feature::ScriptGarbage>().AddCollector([&runtime] {
    if (auto* scripts = runtime.Find<script::ScriptHost>()) scripts->Collect();
  });
}

}  // namespace glimmora::camera
