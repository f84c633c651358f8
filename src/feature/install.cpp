/*
 * Puts the feature layer's five services into a runtime, each made without arguments; a library
 * that registers modules or page makers in them therefore has to be installed after this one.
 */
#include "feature/install.h"

#include "core/install.h"
#include "engine/install.h"
#include "feature/expression_avatar.h"
#include "feature/feature_catalogue.h"
#include "feature/loaded_makeup.h"
#include "feature/page_entry.h"
#include "feature/script_garbage.h"
#include "render/install.h"
#include "runtime/runtime.h"

namespace glimmora::feature {

constexpr runtime::Library kLibrary{
    "feature", {&render::kLibrary, &engine::kLibrary, &core::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<FeatureCatalogue>();
  runtime.Provide<ScriptGarbage>();
  runtime.Provide<ExpressionAvatar>();
  runtime.Provide<LoadedMakeup>();
  runtime.Provide<PageEntries>();
}

}  // namespace glimmora::feature
