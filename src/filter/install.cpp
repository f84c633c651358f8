/*
 * Installs the filter library into a runtime. It first provides the registries for built-in
 * scripts and script objects, then fills them, then adds the post effects to the effect catalogue
 * and finally the module factories to the feature catalogue. The registration steps only record
 * what can be made; the feature modules come into being when the catalogue calls a factory.
 */
#include "filter/install.h"

#include <memory>

#include "beauty/install.h"
#include "core/install.h"
#include "detection_sources/install.h"
#include "feature/feature_catalogue.h"
#include "feature/install.h"
#include "filter/api/beauty_driver_modules.h"
#include "filter/api/filter_modules.h"
#include "filter/api/render_node_objects.h"
#include "filter/api/script_objects.h"
#include "filter/builtin/builtin_filters.h"
#include "filter/builtin_scripts.h"
#include "filter/comic/comic_effect.h"
#include "filter/contour/contour_behaviors.h"
#include "filter/filter_loader.h"
#include "filter/library/library_filter.h"
#include "filter/library/mlaa_main.h"
#include "filter/lines/line_effect_module.h"
#include "filter/ombrea_vfx_loader.h"
#include "filter/post_effect_filter_loader.h"
#include "filter/script_effect.h"
#include "filter/sparkle/bling_behavior.h"
#include "filter/sparkle/bling_bling.h"
#include "filter/stylish/stylish_filters.h"
#include "filter/stylish/stylish_scripts.h"
#include "filter/stylish_entries.h"
#include "filter/vfx/video_effect_scripts.h"
#include "platform/blingeffect/install.h"
#include "platform/corelib/file_system.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/lineeffect/install.h"
#include "platform/tamrixcore/engine.h"
#include "posteffect/install.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "script/install.h"
#include "sound/install.h"
#include "value/class_table.h"

namespace glimmora::filter {

// The header's extern declaration gives this constant external linkage, which a constexpr object
// at namespace scope would not have by itself. A library whose services Install fetches belongs in
// the list, since the listed ones are installed first.
constexpr runtime::Library kLibrary{
    "filter",
    {&feature::kLibrary, &script::kLibrary, &render::kLibrary, &detection_sources::kLibrary,
     &posteffect::kLibrary, &sound::kLibrary, &core::kLibrary, &beauty::kLibrary, &blingeffect::kLibrary,
     &lineeffect::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  // These two come first because the steps below fetch them with Get to add their scripts and
  // objects.
  runtime.Provide<BuiltinScripts>();
  runtime.Provide<ScriptObjects>();
  // LoadContractScript asks BuiltinScripts for a path before it reads a file, so a script
  // registered here takes the place of a file with the same path.
  RegisterVideoEffectScripts(runtime.Get<BuiltinScripts>());
  RegisterBuiltinFilterPackages(runtime.Get<BuiltinScripts>());
  RegisterStylishScripts(runtime, runtime.Get<BuiltinScripts>());
  RegisterMlaaMain(runtime.Get<BuiltinScripts>());
  RegisterFilterScriptApi(runtime, runtime.Get<ScriptObjects>());
  RegisterBeautyDriverModules(runtime, runtime.Get<ScriptObjects>());
  RegisterRenderNodeObjects(runtime);
  InstallScriptEffects(runtime);
  RegisterBlingBehaviorFile(runtime);
  RegisterContourBehaviorFile(runtime);
  // The effect catalogue, the engine and the file system are fetched, not provided, so they must
  // be in the runtime before this step.
  RegisterLibraryFilters(runtime.Get<gpu_engine::PostEffectCatalogue>(),
                         runtime.Get<tamrixcore::Engine>().GetMaterialSystem());
  RegisterComicEffect(runtime.Get<gpu_engine::PostEffectCatalogue>(),
                      runtime.Get<tamrixcore::Engine>().GetMaterialSystem(),
                      runtime.Get<corelib::IFileSystem>());
  auto& catalogue = runtime.Get<feature::FeatureCatalogue>();
  // Each factory call makes a new module for the runtime passed in as `owner`. The lambda captures
  // nothing, so it does not hold on to the runtime of this call.
  catalogue.Register(feature::modules::kFilter,
                     [](runtime::Runtime& owner) { return std::make_unique<FilterLoader>(owner); });
  catalogue.Register(feature::modules::kPostEffectFilter,
                     [](runtime::Runtime& owner) { return std::make_unique<PostEffectFilterLoader>(owner); });
  catalogue.Register(feature::modules::kVideoEffects,
                     [](runtime::Runtime& owner) { return std::make_unique<OmbreaVfxLoader>(owner); });
  catalogue.Register(feature::modules::kStylishFilters,
                     [](runtime::Runtime& owner) { return std::make_unique<StylishFilters>(owner); });
  // The slot services are looked up when the module is made, not at registration, so they need not
  // be complete while Install runs.
  catalogue.Register(feature::modules::kBling, [](runtime::Runtime& owner) {
    return std::make_unique<BlingBling>(StylishSlotServices::Of(owner));
  });
  catalogue.Register(feature::modules::kLine, [](runtime::Runtime& owner) {
    return std::make_unique<LineEffectModule>(StylishSlotServices::Of(owner));
  });
  catalogue.RegisterEntries(&BindStylishEntries);
}

}  // namespace glimmora::filter
