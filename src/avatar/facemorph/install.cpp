#include "avatar/facemorph/install.h"

#include "avatar/facemorph/face_morph.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::facemorph {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<FaceMorph>();
}

}  // namespace glimmora::avatar::facemorph
