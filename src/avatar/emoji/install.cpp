#include "avatar/emoji/install.h"

#include "avatar/emoji/emoji_module.h"
#include "avatar/emoji/expression_detect.h"
#include "feature/feature_catalogue.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::emoji {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<ExpressionDetect>();
  // The expression avatar takes the camera entry's slot "emoji" (its place in the frame: kEmoji).
  runtime.Get<feature::FeatureCatalogue>().Register(
      feature::modules::kEmoji, [](runtime::Runtime& owner) { return std::make_unique<emoji>(owner); });
}

}  // namespace glimmora::avatar::emoji
