/*
 * Ties the expression library into a runtime: the library record names the libraries it builds on
 * and points at Install, which provides the module and registers the avatar.
 */
#include "avatar/emoji/install.h"

#include "avatar/emoji/emoji_module.h"
#include "avatar/emoji/expression_detect.h"
#include "core/install.h"
#include "detection/install.h"
#include "detection_sources/install.h"
#include "feature/feature_catalogue.h"
#include "feature/install.h"
#include "platform/face/install.h"
#include "platform/host/install.h"
#include "platform/mlservice/install.h"
#include "render/install.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::emoji {

constexpr runtime::Library kLibrary{
    "avatar_emoji",
    {&detection_sources::kLibrary, &detection::kLibrary, &mlservice::kLibrary, &host::kLibrary,
     &face::kLibrary, &core::kLibrary, &render::kLibrary, &feature::kLibrary},
    &Install};

// The avatar is registered as a factory, not built here: each call makes a new `emoji` from the
// runtime passed to it.
void Install(runtime::Runtime& runtime) {
  runtime.Provide<ExpressionDetect>();
  // The expression avatar takes the camera entry's slot "emoji" (its place in the frame: kEmoji).
  runtime.Get<feature::FeatureCatalogue>().Register(
      feature::modules::kEmoji, [](runtime::Runtime& owner) { return std::make_unique<emoji>(owner); });
}

}  // namespace glimmora::avatar::emoji
