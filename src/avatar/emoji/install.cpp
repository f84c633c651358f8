#include "avatar/emoji/install.h"

#include "avatar/emoji/expression_detect.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::emoji {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<ExpressionDetect>();
}

}  // namespace glimmora::avatar::emoji
