/*
 * Holds the shared half of the warp modules: strength and editor state, the registration and
 * filling of uniform slots, and the landmark step of push lenses. _InitParams yields the slot
 * numbers, so until it has run the senders here leave the quad untouched. SetParams fills a record
 * that _InitQuad then reads, while _DrawQuad by default sends just the strength. The strength slot
 * and the lenses both work from Strength, which keeps the drawn warp and the moved landmarks in
 * agreement.
 */
#include "facelift/warp_module.h"

#include "facelift/face_direction.h"
#include "facelift/uniform_slots.h"
#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/shader_entity.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::facelift {

WarpModule::WarpModule(runtime::Runtime& runtime, std::span<const WarpSlot> slotTable)
    : materials_(runtime.Get<tamrixcore::Engine>().GetMaterialSystem()),
      vocabulary_(runtime.Get<tamrixcore::ShaderEntity>()),
      slotTable_(slotTable) {
  // Names are gathered in table order, so Slot(i) belongs to slotTable_[i] as long as SlotNames is
  // not overridden.
  for (const WarpSlot& slot : slotTable) tableNames_.push_back(slot.name);
}

void WarpModule::_InitParams(const LandmarkTables& defined) {
  defined_ = &defined;
  coef_temp = 1.0;
  OnInitParams();
  slots_ = RegisterUniformSlots(materials_, vocabulary_, SlotNames());
}

void WarpModule::SetParams(const value::Value& config, ShaderParams&) {
  _InitLens(config);
}

void WarpModule::_InitLens(const value::Value&) {}

void WarpModule::_InitQuad(render::QuadNode& quadnode, const ShaderParams& shaderParams) {
  // One test of the first slot stands for all, since _InitParams registers them together.
  if (slotTable_.empty() || Slot(0) == 0) return;
  for (std::size_t i = 0; i < slotTable_.size(); ++i) {
    const WarpSlot& slot = slotTable_[i];
    // The entry is tested first, so a slot with both an entry and the triangles flag gets the
    // record's value.
    if (!slot.entry.empty())
      quadnode.SetParameter(Slot(i), shaderParams.Get(slot.entry));
    else if (slot.triangles)
      quadnode.SetParameter(Slot(i), value::Value(maths::vector3array{}));
    else
      quadnode.SetParameter(Slot(i), value::Value(maths::vector1{0.0f}));
  }
}

void WarpModule::_DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) {
  SendStrength(quadnode, face.rates);
}

void WarpModule::_getWarpedKeyPointsDisplacement(const FaceArgs& face,
                                                 DisplacementList& keypointsDisplacement) {
  if (IsOff()) return;
  AddDisplacements(face, keypointsDisplacement);
}

// Leaves coef_temp and the switch alone, so a later _Switch(true) replaces the level set here with
// coef_temp.
void WarpModule::SetCoef(std::optional<double> value) {
  coef = value.value_or(0.0);
}

void WarpModule::_Switch(bool switchedOn) {
  on = switchedOn;
  coef = switchedOn ? coef_temp : 0.0;
}

void WarpModule::_SetTempCoef(double value) {
  coef_temp = value;
  // An unset switch counts as off: coef then keeps its level and the new value waits for
  // _Switch(true).
  if (on.value_or(false)) coef = value;
}

void WarpModule::UpdateParaValue(render::QuadNode&, const value::Value&, const ParamEdit&, const FaceArgs&) {}

void WarpModule::ResendEditedSlots(render::QuadNode& quadnode, const value::Value& config,
                                   std::initializer_list<EditedSlot> slots) {
  ShaderParams record;
  // Runs before the return below, so an edit rebuilds the module's arrays and lenses even when no
  // slot can be sent.
  SetParams(config, record);
  if (slots.size() == 0 || Slot(slots.begin()->position) == 0) return;
  for (const EditedSlot& slot : slots) quadnode.SetParameter(Slot(slot.position), record.Get(slot.entry));
}

void WarpModule::UpdateCoeff(render::QuadNode& quadnode, const CoeffEdit& edit, const FaceArgs& face) {
  // Only exactly 1.0 turns the warp on; a value of 0.5 gives 0. coef_temp and the switch are not
  // changed.
  coef = edit.value == 1.0 ? 1.0 : 0.0;
  if (!CoefLog().empty()) corelib::LogInfo(std::string(CoefLog()) + value::NumberText(coef));
  SendStrength(quadnode, face.rates);
}

value::Values WarpModule::GetParams(const value::Value&) const {
  return {};
}

void WarpModule::Release() {}

void WarpModule::_Bbox(const value::Value&, const LandmarkList&, Bbox&) const {}

std::vector<std::size_t> WarpModule::_getIndexRange(std::size_t) const {
  return {};
}

void WarpModule::SendStrength(render::QuadNode& quadnode, const Rates& rates) {
  if (Slot(StrengthSlot()) == 0) return;
  quadnode.SetParameter(Slot(StrengthSlot()), value::Value(maths::vector1{Strength(rates)}));
}

float WarpModule::RateOf(const Rates& rates) const {
  switch (RateFormOf()) {
    case RateForm::Single:
      return rates.rate;
    case RateForm::Pair:
      return rates.pair[0];
    case RateForm::None:
      break;
  }
  return 1.0f;
}

void TriangleWarpModule::SetParams(const value::Value&, ShaderParams& shaderParams) {
  for (const WarpSlot& slot : SlotTable())
    if (!slot.entry.empty()) shaderParams.Put(slot.entry, value::Value(maths::vector2array{}));
}

std::vector<Point> LenModule::SourceDisplacements(const FaceArgs& face) {
  const Point facedir = FaceDirection(face.keypoints, face.aspect_ratio);
  const float c = Strength(face.rates);
  std::vector<Point> displacements(lens.size(), Point(0.0f, 0.0f));
  for (std::size_t i = 0; i < lens.size(); ++i) {
    Len& one = lens[i];
    // The landmark list may be shorter than a lens expects. The skipped lens keeps its (0, 0), so
    // displacements[i] still belongs to lens[i].
    if (one.GetSrcIdx() >= face.keypoints.size() || one.GetDstIdx() >= face.keypoints.size()) continue;
    const Point& source = face.keypoints[one.GetSrcIdx()];
    // The lenses are shared by all faces, so each one is set up again for this face before
    // TransformWarp evaluates it.
    one.InitParams(source, face.keypoints[one.GetDstIdx()], facedir, c, face.aspect_ratio);
    displacements[i] = one.TransformWarp(source, face.aspect_ratio).displacement;
  }
  return displacements;
}

std::map<int, Point> LenModule::RecordSourceMoves(const FaceArgs& face) {
  const std::vector<Point> moves = SourceDisplacements(face);
  std::map<int, Point> recorded;
  // Lenses with sources 3, 5, 3 leave two entries: 5 with moves[1], and 3 with moves[2], the last
  // assignment.
  for (std::size_t i = 0; i < lens.size(); ++i) recorded[static_cast<int>(lens[i].GetSrcIdx())] = moves[i];
  return recorded;
}

maths::vector4array LenModule::LensPointArray(const LandmarkList& keypoints) const {
  maths::vector4array points;
  for (const Len& one : lens) {
    if (one.GetSrcIdx() < keypoints.size() && one.GetDstIdx() < keypoints.size())
      points.PushBack(utils::_ArrayToVec4(keypoints[one.GetSrcIdx()], keypoints[one.GetDstIdx()]));
    else
      points.PushBack(maths::vector4(0.0f));
  }
  return points;
}

void LenModule::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  const std::vector<Point> displacements = SourceDisplacements(face);
  for (std::size_t i = 0; i < lens.size(); ++i)
    keypointsDisplacement.Add(lens[i].GetSrcIdx(), displacements[i]);
}

}  // namespace glimmora::facelift
