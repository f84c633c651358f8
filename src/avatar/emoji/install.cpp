#include "avatar/emoji/install.h"

#include "avatar/emoji/expression_detect.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::emoji {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("avatar_emoji", {"detection_sources", "mlservice", "host", "face"})) return;
  runtime.Provide<ExpressionDetect>();
}

}  // namespace glimmora::avatar::emoji
