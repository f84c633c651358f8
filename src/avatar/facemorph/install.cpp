/*
 * Registers the FaceMorph service with the runtime and declares, through kLibrary's dependency
 * list, that the render, face, host and core libraries must be installed first.
 */
#include "avatar/facemorph/install.h"

#include "avatar/facemorph/face_morph.h"
#include "core/install.h"
#include "platform/face/install.h"
#include "platform/host/install.h"
#include "render/install.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::facemorph {

constexpr runtime::Library kLibrary{
    "avatar_facemorph", {&render::kLibrary, &face::kLibrary, &host::kLibrary, &core::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<FaceMorph>();
}

}  // namespace glimmora::avatar::facemorph
