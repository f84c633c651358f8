// facecover: render order, drawing and the version-1 element operations.
#include "sticker/facecover/facecover.h"

#include <algorithm>

#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/behavior/cutebehavior.h"
#include "sticker/behavior/triggerfilter.h"
#include "sticker/template/facedefined.h"

namespace glimmora::sticker {
using tamrixcore::TexturePtr;

tamrixcore::BoundingBox OrderBox(double order) {
  tamrixcore::BoundingBox box;
  box.Add(maths::vector3(-1, -1, static_cast<float>(order - 1)));
  box.Add(maths::vector3(1, 1, static_cast<float>(order)));
  return box;
}

// Without a render the value is dropped, not kept for later.
void facecover::SetSlot(int slot, const value::Value& value) {
  if (render) render->SetParameter(slot, value);
}

std::optional<double> facecover::GetRenderOrder() const {
  if (!zPos) return std::nullopt;
  // With z 5 and addIndex 3 this is -2000 + 5 + 0.03 = -1994.97. Overlays at neighbouring whole z
  // values keep apart while addIndex stays below 100.
  return kRenderOffset + *zPos + static_cast<double>(addIndex) / 100.0;
}

// An empty z takes away the render order but leaves the last bounding box in place. Culling is
// turned off in both cases, as the box expresses draw order and not the extent of the picture.
void facecover::SetRenderOrder(std::optional<double> z) {
  zPos = z;
  if (z) SetBindBox(OrderBox(kRenderOffset + *z + static_cast<double>(addIndex) / 100.0));
  SetCull(false);
}

// A split picture needs its own material because its colour and alpha are bound to separate slots.
std::string facecover::GetMaterialPath(std::int64_t blendModeIndex) const {
  const facedefined::FaceTemplate& t = facedefined::Template();
  return std::string(
      facedefined::MaterialAt(texturesplit ? t.materialPathSplit : t.materialPath, blendModeIndex));
}

// When the queue has no texture for the sub-layer, the slot keeps what it held.
void facecover::BindBeneath() {
  if (renderLayer.empty()) return;
  if (TexturePtr beneath = runtime_.Get<render::RenderQueue>().GetLinkedTexture(renderLayer))
    SetSlot(slots_.diffuse, value::Value(beneath));
}

void facecover::BindLipTable() {
  // The weight is set either way: the program is shared with every other overlay, so a weight left
  // unset would be the last one another overlay drew with.
  if (liptexture) SetSlot(slots_.lut, value::Value(liptexture));
  SetSlot(slots_.lutWeight, value::Value::number(liptexture ? 1.0 : 0.0));
}

// A texture the reader does not deliver leaves its slot unchanged, so the last bound frame
// remains.
std::int64_t facecover::BindFrame(double step, bool withLut) {
  const render::AsyncTexture::Frame frame = texturereader.Update(step);
  if (frame.color) SetSlot(texturesplit ? slots_.backgRgb : slots_.backg, value::Value(frame.color));
  if (frame.alpha) SetSlot(slots_.backgAlpha, value::Value(frame.alpha));
  if (withLut) BindLipTable();
  return frame.order;
}

double facecover::SequenceStep() const {
  // A slow update of 0.1 s advances the sequence by only 1/30 s, while one of 1/60 s advances it
  // by the full 1/60.
  return std::min(lastTimespan, 1.0 / kVersion1FrameRate);
}

// Uses the lastTimespan that Update stored, so when the trigger tree calls Play during its tick
// the step belongs to the current frame.
std::int64_t facecover::Render() {
  if (!bParse) return 0;
  BindBeneath();
  if (!bseq) {
    BindPicture();
    return 0;
  }
  return BindFrame(SequenceStep(), LutOnSequenceSteps());
}

void facecover::SetShowElement(bool isshow) {
  // An overlay with a trigger is not shown here, since its visibility is up to the trigger tree.
  // Hiding takes effect at once for all overlays and also restarts the trigger state. A missing
  // trigger type counts as 0, meaning untriggered.
  const bool triggered = trigger_->triggerType.value_or(0) != 0;
  if (!triggered) SetVisible(isshow);
  if (isshow) return;
  SetVisible(false);
  ReStart();
}

void facecover::ReStart() {
  trigger_->curTime = 0;
  trigger_->curLoop = 0;
  trigger_->curLoopFrame = 0;
  trigger_->RestartTrigger();
}

void facecover::Update(double timespan, const HeadState& head) {
  lastTimespan = timespan;
  lastFace = head.face;
  if (bParse) {
    // The tree reads this state during tick and answers through FacecoverTrigger, so time,
    // actions, frame count and cleared events must be in place first.
    trigger_->timespan = timespan;
    trigger_->action = triggerfilter::ActionListOf(head.action);
    trigger_->curLoopFrame += 1;
    trigger_->ResetEvent();
    runtime_.Get<cutebehavior>().tick(*trigger_);
  }
  // Kept outside the bParse test: the other overlays draw on the same mesh, so it is uploaded even
  // when overlay 1 failed to load.
  if (addIndex == 1) UploadMesh();
}

void facecover::Play() {
  SetVisible(true);
  Render();
}

// A still image has no loops and reports 0.
std::int64_t facecover::GetLoopCount() const {
  return bseq ? texturereader.GetLoopCount() : 0;
}

void facecover::ResetLoopCount() {
  if (bseq) texturereader.ResetLoopCount();
}

// These methods forward to the overlay by reference, so the trigger must not be used after its
// overlay is gone.
void FacecoverTrigger::SetVisible(bool visible) {
  owner_.SetVisible(visible);
}
void FacecoverTrigger::Play() {
  owner_.Play();
}
std::int64_t FacecoverTrigger::GetLoopCount() {
  return owner_.GetLoopCount();
}
void FacecoverTrigger::ResetLoopCount() {
  owner_.ResetLoopCount();
}
std::int64_t FacecoverTrigger::GetLoopFrameCount() {
  // Counts updates since the last reset, whether or not the overlay was drawn, so it also advances
  // for still images.
  return static_cast<std::int64_t>(curLoopFrame);
}
void FacecoverTrigger::ResetLoopFrameCount() {
  curLoopFrame = 0;
}
void FacecoverTrigger::SetAccTime(double seconds) {
  if (owner_.bseq) owner_.texturereader.SetAccTime(seconds);
}
void FacecoverTrigger::Preloading() {
  if (owner_.bseq) owner_.texturereader.Preloading();
}
std::int64_t FacecoverTrigger::GetNextLoopCount(double timespan) {
  // Still images answer 0 here too, without asking the reader.
  return owner_.bseq ? owner_.texturereader.GetNextLoopCount(timespan) : 0;
}

}  // namespace glimmora::sticker
