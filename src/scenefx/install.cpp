/*
 * Wires the scene-bundle effects into a runtime in three stages: services, behaviour classes and
 * files, then hooks and catalogue slots. The managers are provided first because the sticker
 * releaser and the features work on services of the runtime. The sticker releaser holds the
 * runtime by reference and looks up SceneLoader only when it is called, so the runtime must
 * outlive that hook.
 */
#include "scenefx/install.h"

#include "blueprint_events/sticker_release.h"
#include "bundle_loading/install.h"
#include "core/install.h"
#include "detection_sources/install.h"
#include "engine/install.h"
#include "feature/feature_catalogue.h"
#include "feature/install.h"
#include "platform/host/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "scenefx/background_behavior.h"
#include "scenefx/background_entries.h"
#include "scenefx/background_manager.h"
#include "scenefx/bg_part_behavior.h"
#include "scenefx/detect_magic.h"
#include "scenefx/editor_face_beauty_manager.h"
#include "scenefx/editor_makeup_manager.h"
#include "scenefx/editor_mix_effect_manager.h"
#include "scenefx/editor_scene_feature.h"
#include "scenefx/editor_scene_manager.h"
#include "scenefx/editor_sdf_subtitle_manager.h"
#include "scenefx/editor_stylish_manager.h"
#include "scenefx/editor_touch_magic_manager.h"
#include "scenefx/face_image_behavior.h"
#include "scenefx/face_mesh_makeup_manager.h"
#include "scenefx/layer_scene_features.h"
#include "scenefx/mix_node_behavior.h"
#include "scenefx/scene_loader.h"
#include "scenefx/scene_loader_feature.h"
#include "scenefx/sdf_subtitle_node_behavior.h"
#include "scenefx/touch_cache_behavior.h"
#include "scenefx/touch_node_behavior.h"
#include "sound/install.h"
#include "value/class_table.h"

namespace glimmora::scenefx {

// The header's extern declaration gives this constexpr object external linkage, so another library
// can list its address as a dependency, as this one does with the nine it names. Install fetches
// the class table, StickerRelease and the feature catalogue without providing them itself, so
// whatever provides them has to be installed earlier.
constexpr runtime::Library kLibrary{
    "scenefx",
    {&render::kLibrary, &engine::kLibrary, &bundle_loading::kLibrary, &core::kLibrary, &tamrixcore::kLibrary,
     &detection_sources::kLibrary, &sound::kLibrary, &host::kLibrary, &feature::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  // A service needs its Provide here before anything can Get it from the runtime; a new manager of
  // this library belongs in this group.
  runtime.Provide<SceneLoader>();
  runtime.Provide<EditorSceneManager>();
  runtime.Provide<DetectMagic>();
  runtime.Provide<BackgroundManager>();
  runtime.Provide<EditorStyishManager>();
  runtime.Provide<EditorFaceBeautyManager>();
  runtime.Provide<EditorMakeupManager>();
  runtime.Provide<FaceMeshMakeupManager>();
  runtime.Provide<EditorMixEffectManager>();
  runtime.Provide<EditorTouchMagicManager>();
  runtime.Provide<EditorSDFSubtitleManager>();
  // The table is taken by reference: the registrations below add to the runtime's own table, not
  // to a copy.
  value::ClassTable& classes = runtime.Get<value::ClassTable>();
  // Describes the script class and binds the behaviour's path to it in one call, so no separate
  // Describe call is needed here.
  RegisterMixNodeBehaviorFile(classes);
  RegisterTouchNodeBehaviorFile(classes);
  RegisterTouchCacheBehaviorFile(classes);
  RegisterSDFSubtitleNodeBehaviorFile(classes);
  RegisterBackgroundBehaviorFile(classes);
  RegisterBGPartBehaviorFiles(classes);
  // The picture pinned to a point of the face, made by its behaviour file when a scene bundle holds one.
  RegisterFaceImageBehaviorFile(classes);
  // Templates name the background classes in their bundles: the reader finds them by name.
  BackgroundBehavior::Class(classes);
  // The returned class is not used; the call is made for the class table's sake.
  BGPartBehavior::Class(classes);
  FixedBGPartBehavior::Class(classes);
  // An effect that unloads itself releases the scene loaded as the sticker.
  runtime.Get<blueprint_events::StickerRelease>().SetReleaser(
      [&runtime] { return runtime.Get<SceneLoader>().ReleaseSticker(); });
  // The scene loader, the editor-scene manager, the comic sticker and the background, editor stylish
  // and editor makeup managers take their slots of the camera entry.
  auto& catalogue = runtime.Get<feature::FeatureCatalogue>();
  // The factory captures nothing and gets its runtime as an argument, unlike the releaser above,
  // so the catalogue entry keeps no reference to this runtime.
  catalogue.Register(feature::modules::kSceneLoader,
                     [](runtime::Runtime& rt) { return MakeSceneLoaderFeature(rt); });
  catalogue.Register(feature::modules::kEditorScene,
                     [](runtime::Runtime& rt) { return MakeEditorSceneFeature(rt); });
  // The comic slot is served by DetectMagic, whose name does not show the link.
  catalogue.Register(feature::modules::kComic,
                     [](runtime::Runtime& rt) { return MakeDetectMagicFeature(rt); });
  catalogue.Register(feature::modules::kBackground,
                     [](runtime::Runtime& rt) { return MakeBackgroundFeature(rt); });
  catalogue.Register(feature::modules::kEditorStylish,
                     [](runtime::Runtime& rt) { return MakeEditorStylishFeature(rt); });
  // The last of six slots. The face beauty, face-mesh makeup, mix-effect, touch-magic and subtitle
  // managers are provided above but get no slot in this function.
  catalogue.Register(feature::modules::kEditorMakeup,
                     [](runtime::Runtime& rt) { return MakeEditorMakeupFeature(rt); });
  // Hands over a function instead of a factory under a module key, so the background entries are
  // bound apart from the background feature's slot.
  catalogue.RegisterEntries(&BindBackgroundEntries);
}

}  // namespace glimmora::scenefx
