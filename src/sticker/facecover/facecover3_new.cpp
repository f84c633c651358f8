/*
 * Runs one overlay's playback clock on top of the loading and drawing it inherits. Start sets
 * animTime to 0, later updates add their time step and call Render, and animTime goes back to -1
 * when the loop target is reached or Hide is called. ParseConfig must have set bParse first,
 * because Update and AnimUpdate return at once without it.
 */
#include "sticker/facecover/facecover3_new.h"

#include "sticker/behavior/triggerfilter.h"
#include "sticker/template/facedefined.h"
#include "value/table.h"

namespace glimmora::sticker {
namespace {
constexpr double kLastFrameMargin = 0.0001;
}  // namespace

facecover3New::facecover3New(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera)
    : facecover(runtime, std::move(camera)) {
  texturereader.AutoSkip();
}

bool facecover3New::ParseConfig(const value::Value& config, const ParseParameters& para,
                                const value::Value& compress_root) {
  const bool result = facecover::ParseConfig(config, para, compress_root);
  // The test is on bParse, not result: a missing texture makes result false while the entry is
  // still usable. bParse also implies that config is a table, so entry needs no null check. The z
  // position now comes from the entry alone, replacing one the base may have taken from para.zPos.
  if (bParse) {
    const value::Table* entry = config.tablePointer();
    SetRenderOrder(entry->rawget("zPosition").asNumber().value_or(0.0));
  }
  return result;
}

std::optional<double> facecover3New::GetRenderOrder() const {
  if (!zPos) return std::nullopt;
  return *zPos + kRenderOffset;
}

// Takes the raw z position; passing GetRenderOrder's answer back in would apply kRenderOffset
// twice.
void facecover3New::SetRenderOrder(std::optional<double> z) {
  zPos = z;
  if (z) SetBindBox(OrderBox(*z + kRenderOffset));
  SetCull(false);
}

std::string facecover3New::GetMaterialPath(std::int64_t blendModeIndex) const {
  if (texturesplit) return facecover::GetMaterialPath(blendModeIndex);
  return std::string(facedefined::MaterialAt(facedefined::Template().materialPath3, blendModeIndex));
}

void facecover3New::AnimUpdate(double timespan) {
  if (!bParse) return;
  // SequenceStep returns this value, so it is stored before Render.
  lastTimespan = timespan;
  if (!IsAnimPlaying()) {
    if (addIndex == 1) UploadMesh();
    return;
  }
  // animTime is still 0 on the first step after Start, so loops counted in an earlier run do not
  // end this one.
  if (animTime == 0 && bseq) texturereader.ResetLoopCount();
  animTime += timespan;
  Render();
  if (addIndex == 1) UploadMesh();
  if (animLoop > 0 && bseq && static_cast<double>(texturereader.GetLoopCount()) >= animLoop) animTime = -1;
}

void facecover3New::Update(double timeSpan, const HeadState& head) {
  if (!bParse) return;
  lastFace = head.face;
  trigger_->action = triggerfilter::ActionListOf(head.action);
  trigger_->curLoopFrame += 1;
  AnimUpdate(timeSpan);
}

void facecover3New::Start(TriggerArgs& args) {
  if (IsAnimPlaying()) return;
  animLoop = args.loop.value_or(0);
  animTime = 0;
  AnimUpdate(0);
}

void facecover3New::Stop(TriggerArgs& /*args*/) {}

void facecover3New::Show(TriggerArgs& /*args*/) {
  SetVisible(true);
}

void facecover3New::Hide(TriggerArgs& /*args*/) {
  SetVisible(false);
  animLoop = 0;
  animTime = -1;
  // With animTime at -1 this draws nothing new, but overlay 1 still uploads the mesh.
  AnimUpdate(0);
}

void facecover3New::SeekToFirst() {
  texturereader.SetAccTime(0);
}

void facecover3New::SeekToMiddle() {
  texturereader.SetAccTime(texturereader.GetTotalTime() / 2);
}

void facecover3New::SeekToLast() {
  const double total = texturereader.GetTotalTime();
  texturereader.SetAccTime(total > kLastFrameMargin ? total - kLastFrameMargin : 0.0);
}

void facecover3New::SetFade(double factor, const TriggerArgs* /*args*/) {
  alphacof = factor;
  SetSlot(slots_.alphacof, value::Value::number(factor));
}

void facecover3New::SetRootNode(render::VirtualNode& node) {
  node.AttachNode(*this);
}

}  // namespace glimmora::sticker
