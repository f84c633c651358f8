/*
 * Draws one slice of a video texture with a quad that the object owns. The constructor fixes the
 * quad's queue and blending from the slice's location; after that Update binds the current texture
 * and shows the quad, and After files it for drawing. Each method checks for the quad first, so
 * calls after Clear do no drawing.
 */
#include "templates/quillmere/base_sequence.h"

#include "detection_sources/videodecet.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "templates/base_video_quad.h"
#include "templates/material_assembly.h"
#include "templates/quillmere/defined.h"

namespace glimmora::templates::quillmere {

// Sets the fields only, which leaves a subclass free to choose its own material. In split, x
// counts rows and y columns.
BaseSequence::BaseSequence(runtime::Runtime& runtime, maths::vector2 split, maths::vector2 location,
                           std::optional<std::string> blendMode, Unmade)
    : rows(split.x), cols(split.y), location(location), blendmode(std::move(blendMode)), runtime_(runtime) {}

BaseSequence::BaseSequence(runtime::Runtime& runtime, maths::vector2 split, maths::vector2 location,
                           std::optional<std::string> blendMode)
    : BaseSequence(runtime, split, location, std::move(blendMode), Unmade{}) {
  if (location == maths::vector2(0.0f)) {
    MakeQuad("OPAQUE", defined::kAlphaOff);
    return;
  }
  const std::optional<std::string_view> row = defined::AlphaMode(blendmode.value_or("Blend"));
  // A missing mode and a mode without a row both end up as "Blend". That row must exist, since it
  // is dereferenced unchecked.
  MakeQuad("OPAQUE + " + std::to_string(kBlendedSliceQueueOffset), row ? *row : *defined::AlphaMode("Blend"));
}

void BaseSequence::MakeQuad(std::string_view queue, std::string_view alphaMode) {
  runtime::RuntimeScope scope(runtime_);
  const std::string material =
      AssembleMaterial(defined::base_material_begin(), queue, alphaMode,
                       defined::Shaders("BaseVideo").value_or(""), defined::material_end());
  quadnode = MakeBaseVideoQuad("QuillMere BaseSequence " + std::to_string(static_cast<int>(location.x)) +
                                   " " + std::to_string(static_cast<int>(location.y)),
                               material);
}

void BaseSequence::SetSequence(int sequence) {
  if (quadnode) quadnode->SetSequence(sequence);
}

void BaseSequence::SetShow(bool show) {
  // An unset isShow equals neither true nor false, so the first call gets through with either
  // flag.
  if (isShow == show) return;
  isShow = show;
  if (quadnode) quadnode->SetShow(show);
}

void BaseSequence::Update() {
  runtime::RuntimeScope scope(runtime_);
  if (quadnode)
    SetBaseVideoFrame(*quadnode, runtime_.Get<detection_sources::videodecet>().Source().GetVideoTexture(),
                      location, maths::vector2(rows, cols));
  // Runs on each Update, so an earlier SetShow(false) lasts only until the next one. The call is
  // virtual, which lets a subclass react to the first showing.
  SetShow(true);
}

void BaseSequence::After() {
  if (quadnode) runtime_.Get<render::RenderQueue>().After(quadnode);
}

void BaseSequence::Clear() {
  if (quadnode) quadnode->Destroy();
  quadnode.reset();
}

}  // namespace glimmora::templates::quillmere
