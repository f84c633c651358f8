/*
 * Warps the picture and the landmarks round both eyes with the same radii. _DrawQuad measures each
 * eye's radius on the face, keeps the two in r1 and r2 and sends the material its centres, radii
 * and strength. AddDisplacements then reads the kept radii instead of measuring again, so it has
 * to follow _DrawQuad of the same face. Editor changes go through SendRadiiAndStrength, which
 * reuses the kept radii and leaves the centres as last sent.
 */
#include "facelift/round_eye.h"

#include <string>

#include "facelift/eye_region.h"
#include "facelift/face_direction.h"
#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "render/nodes/quad_node.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::facelift {
namespace {

// The enumerators are positions in kSlots, so the two must keep the same order.
enum SlotPosition : std::size_t { kCoef, kLeftEye, kRightEye, kRadius };
// The second name is the record field that SetParams fills; the strength has none, as it is sent
// only with a face.
constexpr WarpSlot kSlots[] = {{"UNIFORM_ROUNDEYE_EYECOEF"},
                               {"UNIFORM_LEFT_EYE", "lefteyes"},
                               {"UNIFORM_RIGHT_EYE", "righteyes"},
                               {"UNIFORM_ROUNDEYE_RADIUS", "radiuses"}};
// These are list indices from 0, used on the landmark list as they stand.
constexpr std::size_t kCentre1 = 74, kRim1 = 54, kCentre2 = 77, kRim2 = 59;

// A configuration that is no table, or an entry that is no number, reads as 0, which makes the
// radius or strength computed from it 0 as well.
float Number(const value::Value& config, std::string_view key) {
  const value::Table* table = config.tablePointer();
  const auto number = table ? table->rawget(key).asNumber() : std::nullopt;
  return number ? static_cast<float>(*number) : 0.0f;
}

}  // namespace

RoundEye::RoundEye(runtime::Runtime& runtime) : WarpModule(runtime, kSlots) {}

void RoundEye::SetParams(const value::Value& config, ShaderParams& shaderParams) {
  for (std::string_view field : {"lefteyes", "righteyes", "radiuses"})
    shaderParams.Put(field, value::Value(maths::vector2{0.0f, 0.0f}));
  const value::Table* table = config.tablePointer();
  // A missing number is only logged, once per key; set-up goes on and Number later reads it as 0.
  for (std::string_view key : {"RoundeyeRadius", "RoundeyeScale"})
    if (!table || !table->rawget(key).asNumber())
      corelib::LogError("RoundEye: the parameter file has no number " + std::string(key) +
                        "; round eyes have no effect");
}

void RoundEye::_DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) {
  if (face.keypoints.size() < kLandmarkCount) return;
  const LandmarkList& p = face.keypoints;
  // The radii are stored before the slot check, so the landmark step has them even when nothing
  // can be sent to the material. A short landmark list returns earlier and leaves the previous
  // face's radii in place.
  r1 = utils::GetDistance(p[kCentre1], p[kRim1]);
  r2 = utils::GetDistance(p[kCentre2], p[kRim2]);
  if (Slot(kCoef) == 0) return;
  quadnode.SetParameter(Slot(kLeftEye), value::Value(p[kCentre1]));
  quadnode.SetParameter(Slot(kRightEye), value::Value(p[kCentre2]));
  SendRadiiAndStrength(quadnode, face.config, RateOf(face.rates));
}

void RoundEye::SendRadiiAndStrength(render::QuadNode& quadnode, const value::Value& config, float rate) {
  // The test on r1 and r2 asks whether a face has been measured, not whether the radius is above
  // 0.
  if (Slot(kCoef) == 0 || !r1 || !r2) return;
  const float c = EffectiveStrength(coef, rate);
  // With RoundeyeRadius 1.5 and c = 1 the factor is (1 + 1) x 1.5 = 3, so an eye radius of 20 is
  // sent as 60; with c = 0 it is 30, but the strength sent is then 0.
  const float grow = (c + 1.0f) * Number(config, "RoundeyeRadius");
  quadnode.SetParameter(Slot(kRadius), value::Value(maths::vector2{*r1 * grow, *r2 * grow}));
  quadnode.SetParameter(Slot(kCoef), value::Value(maths::vector1{Number(config, "RoundeyeScale") * c}));
}

void RoundEye::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  const LandmarkList& p = face.keypoints;
  if (p.size() < kLandmarkCount || !r1 || !r2) return;
  const float c = EffectiveStrength(coef, RateOf(face.rates));
  const float grow = (c + 1.0f) * Number(face.config, "RoundeyeRadius");
  // Landmarks take 0.7 of the strength the material gets: RoundeyeScale 0.2 with c = 1 gives 0.14
  // here against 0.2 there.
  const float s = 0.7f * Number(face.config, "RoundeyeScale") * c;
  for (std::size_t id : _getIndexRange(p.size())) {
    if (id >= p.size()) continue;
    // Both warps start from the unmoved point and their shifts are added, so the order of the eyes
    // does not matter.
    const Point first = utils::ScaleWarp(p[id], p[kCentre1], *r1 * grow, s, face.aspect_ratio).point - p[id];
    const Point second = utils::ScaleWarp(p[id], p[kCentre2], *r2 * grow, s, face.aspect_ratio).point - p[id];
    keypointsDisplacement.Add(id, first + second);
  }
}

std::vector<std::size_t> RoundEye::_getIndexRange(std::size_t num) const {
  return EyeRegionIndices(num);
}

void RoundEye::UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                               const FaceArgs& face) {
  const value::TablePtr table = config.asTable();
  // The new number has to be in the table before the send below, which reads it back from config.
  if (table && edit.attribute == "R") table->rawset("RoundeyeRadius", value::Num(edit.value));
  if (table && edit.attribute == "S") table->rawset("RoundeyeScale", value::Num(edit.value));
  SendRadiiAndStrength(quadnode, config, RateOf(face.rates));
}

void RoundEye::UpdateCoeff(render::QuadNode& quadnode, const CoeffEdit& edit, const FaceArgs& face) {
  coef = edit.value == 1.0 ? 1.0 : 0.0;
  corelib::LogInfo("Round Eye coef set to: " + value::NumberText(coef));
  SendRadiiAndStrength(quadnode, face.config, RateOf(face.rates));
}

// A configuration that is no table gives no values at all; otherwise there is one value, a list of
// two.
value::Values RoundEye::GetParams(const value::Value& config) const {
  const value::Table* table = config.tablePointer();
  if (!table) return {};
  return {
      value::Value(value::Table::List({table->rawget("RoundeyeRadius"), table->rawget("RoundeyeScale")}))};
}

}  // namespace glimmora::facelift
