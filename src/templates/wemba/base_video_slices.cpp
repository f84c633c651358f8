/*
 * Shows the camera video as a grid of quads, one per slice, and blends the slices above the base
 * either in the quad's material or by a post effect on the Output camera. BlendsByPostEffect makes
 * that choice once, and the stored result steers how the quad is made and how it is filed. A slice
 * is constructed, filed with After, then given the current video texture by each Update, which
 * also shows it. Clear ends it by destroying the quad and, for a blended slice, its effects and
 * capture objects.
 */
#include "templates/wemba/base_video_slices.h"

#include "core/logging.h"
#include "detection_sources/videodecet.h"
#include "feature/script_garbage.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "templates/base_video_quad.h"
#include "templates/blend_capture.h"
#include "templates/material_assembly.h"
#include "templates/wemba/defined.h"

namespace glimmora::templates::wemba {
namespace {

std::shared_ptr<render::CameraNode> OutputCamera(runtime::Runtime& runtime) {
  return runtime.Get<render::RenderQueue>().GetCamera("Output");
}

bool MaterialBlendMode(const std::string& mode) {
  return mode == "Add" || mode == "Blend";
}

}  // namespace

// Add and Blend answer false because the material can do them itself. A missing mode and a name
// the BlendMode table does not know are false too, so true guarantees that both the mode and its
// table entry have a value.
bool BlendsByPostEffect(const std::optional<std::string>& mode) {
  return mode && !MaterialBlendMode(*mode) && defined::BlendMode(*mode).has_value();
}

// ---- What every slice does ----

BaseVideoSlice::BaseVideoSlice(runtime::Runtime& runtime, const SliceParameters& parameters)
    : rows(parameters.rows),
      cols(parameters.cols),
      location(static_cast<float>(parameters.row), static_cast<float>(parameters.col)),
      alphamode(parameters.alphamode),
      runtime_(runtime) {}

// The grid position becomes part of the node's name: row 0, column 1 gives "BaseVideoSlice 0 1".
// Without a BaseVideo shader the material is assembled with an empty shader text.
void BaseVideoSlice::MakeQuad(const std::string& queue, std::string_view alphaMode) {
  runtime::RuntimeScope scope(runtime_);
  const std::string material =
      AssembleMaterial(defined::base_material_begin(), queue, alphaMode,
                       defined::Shaders("BaseVideo").value_or(""), defined::material_end());
  quadnode = MakeBaseVideoQuad("BaseVideoSlice " + std::to_string(static_cast<int>(location.x)) + " " +
                                   std::to_string(static_cast<int>(location.y)),
                               material);
}

void BaseVideoSlice::After() {
  if (quadnode) runtime_.Get<render::RenderQueue>().After(quadnode);
}

// An unchanged state returns early, so calling this from every Update reaches the quad only when
// the state really changes.
void BaseVideoSlice::SetShow(bool show) {
  if (isShow == show) return;
  isShow = show;
  if (quadnode) quadnode->SetShow(show);
}

void BaseVideoSlice::Update(double /*frameTime*/) {
  runtime::RuntimeScope scope(runtime_);
  if (quadnode)
    SetBaseVideoFrame(*quadnode, runtime_.Get<detection_sources::videodecet>().Source().GetVideoTexture(),
                      location, maths::vector2(static_cast<float>(rows), static_cast<float>(cols)));
  // Comes after the frame is set, so the quad already has its texture when it is shown.
  SetShow(true);
}

// The pointer is reset after Destroy, so a second Clear, or an After or Update that follows, finds
// no quad and skips it.
void BaseVideoSlice::Clear() {
  if (quadnode) quadnode->Destroy();
  quadnode.reset();
}

// ---- The base ----

Normalbase::Normalbase(runtime::Runtime& runtime, const SliceParameters& parameters)
    : BaseVideoSlice(runtime, parameters) {
  // The base is drawn opaque with blending off, whatever alphamode its parameters carry.
  MakeQuad("OPAQUE", defined::kAlphaOff);
}

// ---- The slices above it ----

BlendBase::BlendBase(runtime::Runtime& runtime, const SliceParameters& parameters)
    : BaseVideoSlice(runtime, parameters), isblend(BlendsByPostEffect(parameters.alphamode)) {
  runtime::RuntimeScope scope(runtime);
  if (alphamode && !isblend && !MaterialBlendMode(*alphamode))
    core::ERROR("halvine: the blend mode " + *alphamode +
                " is neither Add, Blend nor a blend post effect; the slice is blended as Blend");
  const std::shared_ptr<render::CameraNode> output = OutputCamera(runtime);
  if (!output)
    core::ERROR(
        "halvine: the render queue's Output layer has no camera; the slice draws without its effects");
  // Kept as a weak reference, so the slice does not hold the camera alive; Clear has to lock it
  // and allow for its being gone.
  effectsCamera_ = output;
  // Both dereferences rely on isblend, which is true only when the mode is set and found in the
  // table.
  if (output && isblend) MakeCapture(*output, *defined::BlendMode(*alphamode));
  if (output) {
    fxaa = MakeEffect(*output, kFxaaScript);
    pixelcut = MakeEffect(*output, kPixelCutScript);
  }
  if (isblend) {
    // The quad itself is opaque here because the mixing is left to the post effect.
    MakeQuad("OPAQUE", defined::kAlphaOff);
  } else {
    // A missing or unknown mode ends up as Blend, while Add stays Add. The queue offset sets these
    // quads apart from the base, which sits in plain OPAQUE.
    const std::string mode = alphamode && MaterialBlendMode(*alphamode) ? *alphamode : "Blend";
    MakeQuad("OPAQUE + " + std::to_string(kBlendedSliceQueueOffset), *defined::AlphaMode(mode));
  }
}

void BlendBase::MakeCapture(render::CameraNode& output, std::string_view blendScript) {
  BlendCapture capture = MakeBlendCapture(runtime_, output, blendScript,
                                          static_cast<int>(defined::quillmere_base_blend_camera_sequence),
                                          "BaseVideo Blend Camera", "halvine: ");
  historical_camera = std::move(capture.camera);
  rt = std::move(capture.target);
  tex = std::move(capture.texture);
  blend = std::move(capture.effect);
}

std::shared_ptr<render::PostEffect> BlendBase::MakeEffect(render::CameraNode& output,
                                                          std::string_view script) {
  std::shared_ptr<render::PostEffect> effect = output.CreatePostEffect();
  effect->CreateResource(std::string(script));
  // Effects start disabled and are switched on through SetShow, which Update reaches.
  effect->Disable();
  return effect;
}

void BlendBase::After() {
  if (isblend) {
    // The quad gets the same sequence number that MakeCapture gives the capture camera, and the
    // return skips the render queue, where the base After would file it.
    if (quadnode) quadnode->SetSequence(static_cast<int>(defined::quillmere_base_blend_camera_sequence));
    return;
  }
  BaseVideoSlice::After();
}

void BlendBase::SetShow(bool show) {
  if (isShow == show) return;
  BaseVideoSlice::SetShow(show);
  for (const std::shared_ptr<render::PostEffect>& effect : {blend, fxaa, pixelcut})
    if (effect) effect->Enable();
}

// The blend effect is dropped before the target and camera of its capture are released, and the
// quad goes last. Each pointer is reset, so a repeated Clear finds nothing left to destroy.
void BlendBase::Clear() {
  runtime::RuntimeScope scope(runtime_);
  const std::shared_ptr<render::CameraNode> output = effectsCamera_.lock();
  const auto drop = [&output](std::shared_ptr<render::PostEffect>& effect) {
    if (!effect) return;
    if (effect->post) {
      effect->Disable();
      // If the camera is already gone there is nothing to remove the effect from; it is still
      // disabled and let go.
      if (output) output->DeletePostEffect(*effect);
    }
    effect.reset();
  };
  drop(blend);
  if (rt) rt->Release();
  rt.reset();
  tex.reset();
  if (historical_camera) historical_camera->Destroy();
  historical_camera.reset();
  drop(fxaa);
  drop(pixelcut);
  BaseVideoSlice::Clear();
  if (auto* garbage = runtime_.Find<feature::ScriptGarbage>()) garbage->Collect();
}

}  // namespace glimmora::templates::wemba
