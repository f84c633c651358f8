/*
 * Draws a slice in one of two ways, chosen once in the constructor and kept in isblend. A plain
 * slice behaves like its base class with a blended material. A blend slice is instead captured by
 * its own camera, and an effect on the Output camera lays the capture over the picture, so its
 * sequence is pinned and Clear has more to take down.
 */
#include "templates/quillmere/base_sequence_blend.h"

#include "core/logging.h"
#include "feature/script_garbage.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "templates/blend_capture.h"
#include "templates/quillmere/defined.h"

namespace glimmora::templates::quillmere {

bool IsBlendFlag(const std::optional<std::string>& mode) {
  // "Add" and "Blend" are ruled out before the table is read, so they are blended by the material
  // whatever the table holds. No mode gives false.
  return mode && *mode != "Add" && *mode != "Blend" && defined::BlendMode(*mode).has_value();
}

BaseSequenceBlend::BaseSequenceBlend(runtime::Runtime& runtime, maths::vector2 split, maths::vector2 location,
                                     std::optional<std::string> blendMode,
                                     const std::shared_ptr<render::CameraNode>& /*camera*/)
    : BaseSequence(runtime, split, location, std::move(blendMode), Unmade{}),
      isblend(IsBlendFlag(blendmode)) {
  runtime::RuntimeScope scope(runtime);
  if (!isblend) {
    MakeQuad("OPAQUE + " + std::to_string(kBlendedSliceQueueOffset),
             *defined::AlphaMode(blendmode == "Add" ? "Add" : "Blend"));
    return;
  }
  const std::shared_ptr<render::CameraNode> output = runtime.Get<render::RenderQueue>().GetCamera("Output");
  if (output) {
    BlendCapture capture = MakeBlendCapture(runtime, *output, *defined::BlendMode(*blendmode),
                                            static_cast<int>(defined::quillmere_base_blend_camera_sequence),
                                            "QuillMere Blend Camera", "BaseSequenceBlend: ");
    blend_camera = std::move(capture.camera);
    blend_rt = std::move(capture.target);
    blend_texture = std::move(capture.texture);
    blend_posteffect = std::move(capture.effect);
    // Kept so that Clear removes the effect from the camera it was added to, even if the layer has
    // another by then. The weak pointer does not keep that camera alive.
    effectCamera_ = output;
  } else {
    core::ERROR("BaseSequenceBlend: the render queue's Output layer has no camera; the slice has no blend");
  }
  MakeQuad("OPAQUE", defined::kAlphaOff);
}

void BaseSequenceBlend::SetSequence(int sequence) {
  // The argument is ignored for a blend slice: SetSequence(5) still gives -2900, where the capture
  // camera finds the quad.
  if (isblend) sequence = static_cast<int>(defined::quillmere_base_blend_camera_sequence);
  BaseSequence::SetSequence(sequence);
}

void BaseSequenceBlend::SetShow(bool show) {
  // Repeats the base's test so that the effect is enabled only when the flag changes.
  if (isShow == show) return;
  BaseSequence::SetShow(show);
  if (show && blend_posteffect) blend_posteffect->Enable();
}

void BaseSequenceBlend::After() {
  if (!isblend) {
    BaseSequence::After();
    return;
  }
  SetSequence(static_cast<int>(defined::quillmere_base_blend_camera_sequence));
}

void BaseSequenceBlend::Clear() {
  runtime::RuntimeScope scope(runtime_);
  if (isblend) {
    core::LOG("BaseSequenceBlend:Clear()");
    if (blend_posteffect && blend_posteffect->post) {
      // The effect goes first, since it reads the captured texture released below.
      blend_posteffect->Disable();
      if (const std::shared_ptr<render::CameraNode> output = effectCamera_.lock())
        output->DeletePostEffect(*blend_posteffect);
    }
    blend_posteffect.reset();
    if (blend_rt) blend_rt->Release();
    blend_rt.reset();
    blend_texture.reset();
    if (blend_camera) blend_camera->Destroy();
    blend_camera.reset();
    // Runs after the references above are dropped, so that they no longer hold anything back.
    // Without a collector this step is skipped.
    if (auto* garbage = runtime_.Find<feature::ScriptGarbage>()) garbage->Collect();
  }
  BaseSequence::Clear();
}

}  // namespace glimmora::templates::quillmere
