/*
 * Drives a post-effect chain from the host's frame index: the constructor builds the render once,
 * and Update advances it inside the runtime's scope, or leaves it untouched when the host reports
 * no index.
 */
#include "templates/quillmere/maincamera_sequence.h"

#include <optional>

#include "runtime/runtime.h"
#include "templates/host_calls.h"

namespace glimmora::templates::quillmere {

MainCameraSequence::MainCameraSequence(runtime::Runtime& runtime, const value::Value& materials,
                                       const value::Value& tracks)
    : render(std::make_unique<PostEffectRender>(runtime, materials, tracks, kMainCameraRender)),
      runtime_(runtime) {}

void MainCameraSequence::Update() {
  runtime::RuntimeScope scope(runtime_);
  if (const std::optional<std::int64_t> index = TemplateHost(runtime_).GetFrameIndex())
    render->Update(*index + 1);
}

}  // namespace glimmora::templates::quillmere
