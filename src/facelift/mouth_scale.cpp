/*
 * Scales the mouth in the picture through material slots and in the landmark list through an
 * elliptic lens, both from one configuration. SetParams turns the radius and scale pairs into slot
 * arrays, then rebuilds the lens. For a face, _DrawQuad sends the strength and the mouth
 * landmarks, while AddDisplacements lays the lens on that face and gathers how far its mouth
 * points move. Both take the same EffectiveStrength of coef and rate, so picture and landmarks
 * agree. The landmark tables must be in place before SetParams, or no lens is built.
 */
#include "facelift/mouth_scale.h"

#include <string>

#include "facelift/face_direction.h"
#include "facelift/utils.h"
#include "maths/vector_arrays.h"
#include "platform/corelib/log.h"
#include "render/nodes/quad_node.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

// These positions index kSlots, so the two lists must keep the same order.
enum SlotPosition : std::size_t { kCoef, kPoints, kParams, kParamsMinus };
constexpr WarpSlot kSlots[] = {{"UNIFORM_MOUTHCOEF"},
                               {"MOUTHPOINTS", "mouthpointArray"},
                               {"MOUTHPARAMS", "mouthParaArray"},
                               {"MOUTHPARAMSMINUS", "mouthParaMinusArray"}};

value::Value Key(const value::Value& config, std::string_view key) {
  const value::Table* table = config.tablePointer();
  return table ? table->rawget(key) : value::Value();
}

// A list of two numbers under the key, or nothing.
std::optional<maths::vector2> Pair(const value::Value& config, std::string_view key) {
  const value::Table* list = Key(config, key).tablePointer();
  if (!list) return std::nullopt;
  const auto first = list->rawget(1).asNumber();
  const auto second = list->rawget(2).asNumber();
  if (!first || !second) return std::nullopt;
  return maths::vector2(static_cast<float>(*first), static_cast<float>(*second));
}

}  // namespace

// A list always gives a value: {0, 0.3, 0.3, 1, 1} gives 0.3, and a list without a number at
// position 2 gives 0. Nothing comes back when LipParam is neither a number nor a list.
std::optional<double> LipGrowth(const value::Value& config) {
  const value::Value lip = Key(config, "LipParam");
  if (const auto lone = lip.asNumber()) return lone;
  if (const value::Table* list = lip.tablePointer()) return list->rawget(2).asNumber().value_or(0.0);
  return std::nullopt;
}

MouthScale::MouthScale(runtime::Runtime& runtime) : LensModule(runtime, kSlots) {}

void MouthScale::SetParams(const value::Value& config, ShaderParams& shaderParams) {
  maths::vector2array params, minus;
  const auto radius = Pair(config, "MouthRadius");
  const auto scale = Pair(config, "MouthScale");
  // Both pairs or neither: with one missing, both arrays go out empty instead of half filled.
  if (radius && scale) {
    params.PushBack(*radius);
    params.PushBack(*scale);
    minus.PushBack(*radius);
    // With MouthScale {0.5, 0.2} and no usable MouthScale_minus, the shrinking pair is (-0.5,
    // -0.2).
    minus.PushBack(Pair(config, "MouthScale_minus").value_or(-*scale));
  }
  shaderParams.Put("mouthpointArray", value::Value(maths::vector2array{}));
  shaderParams.Put("mouthParaArray", value::Value(std::move(params)));
  shaderParams.Put("mouthParaMinusArray", value::Value(std::move(minus)));
  _InitLens(config);
}

// Clearing first means that an early return leaves the list empty, which IsOff and _DrawQuad read
// as off. The lens is given the configuration's own lists, the ones UpdateParaValue writes to, not
// the float pairs checked here.
void MouthScale::_InitLens(const value::Value& config) {
  lens.clear();
  const value::TablePtr scale = Key(config, "MouthScale").asTable();
  const value::TablePtr radius = Key(config, "MouthRadius").asTable();
  if (!Pair(config, "MouthScale") || !Pair(config, "MouthRadius")) {
    corelib::LogError(
        "MouthScale: the parameter file lacks MouthRadius or MouthScale pairs; mouth scaling is off");
    return;
  }
  if (!defined()) return;
  lens.emplace_back(defined()->MouthIndices(), scale, radius);
}

void MouthScale::_DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) {
  if (Slot(kCoef) == 0) return;
  // Without a lens the landmarks stay put, so the quad gets strength 0 to match, whatever coef
  // holds.
  const float strength = lens.empty() ? 0.0f : EffectiveStrength(coef, RateOf(face.rates));
  quadnode.SetParameter(Slot(kCoef), value::Value(maths::vector1{strength}));
  maths::vector2array points;
  if (defined()) {
    for (LandmarkId id : defined()->MouthIndices()) {
      // A landmark absent from this layout is sent as (0, 0), so that the others keep their places
      // in the array.
      const auto index = IndexIn(face.keypoints.size(), id);
      points.PushBack(index && *index < face.keypoints.size() ? face.keypoints[*index] : Point(0.0f, 0.0f));
    }
  }
  quadnode.SetParameter(Slot(kPoints), value::Value(std::move(points)));
}

// The sign picks the gain: 0.5 is stored as 0.3 and -0.5 as -0.35.
void MouthScale::SetCoef(std::optional<double> value) {
  const double level = value.value_or(0.0);
  coef = level < 0.0 ? level * kShrinkGain : level * kGrowGain;
}

void MouthScale::UpdateParaValue(render::QuadNode& quadnode, const value::Value& config,
                                 const ParamEdit& edit, const FaceArgs&) {
  struct Target {
    std::string_view attribute, key;
    std::int64_t position;
  };
  static constexpr Target kTargets[] = {{"Inten", "MouthScale", 1},
                                        {"YScale", "MouthScale", 2},
                                        {"RR", "MouthRadius", 1},
                                        {"rr", "MouthRadius", 2}};
  // The comparison is case-sensitive, which is what tells RR from rr. The value goes into the
  // configuration's own list, where GetParams reads it back; an unknown attribute writes nothing.
  for (const Target& target : kTargets) {
    if (edit.attribute != target.attribute) continue;
    if (const value::TablePtr list = Key(config, target.key).asTable())
      list->rawset(target.position, value::Num(edit.value));
  }
  ResendEditedSlots(quadnode, config, {{kParams, "mouthParaArray"}});
}

value::Values MouthScale::GetParams(const value::Value& config) const {
  const auto entry = [&config](std::string_view key, std::int64_t position) {
    const value::Table* list = Key(config, key).tablePointer();
    return value::Num(list ? list->rawget(position).asNumber().value_or(0.0) : 0.0);
  };
  return {value::Value(value::Table::List(
      {entry("MouthRadius", 1), entry("MouthRadius", 2), entry("MouthScale", 1), entry("MouthScale", 2)}))};
}

std::vector<std::size_t> MouthScale::_getIndexRange(std::size_t num) const {
  std::vector<std::size_t> ids;
  for (std::size_t id = 84; id <= 103; ++id) ids.push_back(id);
  // From 240 points on, ids 176 to 239 all exist, giving 20 + 64 = 84 entries. The first block is
  // added without looking at num, so the caller has to check bounds, as AddDisplacements does.
  if (num >= 240)
    for (std::size_t id = 176; id <= 239; ++id) ids.push_back(id);
  return ids;
}

void MouthScale::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  const LandmarkTables* tables = defined();
  if (!tables) return;
  const LandmarkList& points = face.keypoints;
  const auto at = [&points](LandmarkId id) {
    const auto index = IndexIn(points.size(), id);
    return index && *index < points.size() ? points[*index] : Point(0.0f, 0.0f);
  };
  const Point facedir = FaceDirection(points, face.aspect_ratio);
  const float c = EffectiveStrength(coef, RateOf(face.rates));
  // Lip thickness times growth times strength: 0.02 x 0.5 x 0.4 adds 0.004. A negative strength
  // makes it negative, and without LipParam it stays 0.
  float dy_add = 0.0f;
  if (const auto growth = LipGrowth(face.config))
    dy_add = utils::GetDistance(at(tables->MouthUpOuterMid()), at(tables->MouthUpInnerMid())) *
             static_cast<float>(*growth) * c;
  // The lens keeps the placement of the last face it was set up for, so this must run before the
  // warp calls below.
  for (EllipseLen& one : lens) {
    const auto& corners = one.GetCornerIdx();
    one.InitMouthParams(at(corners[0]), at(corners[1]), at(corners[2]), at(corners[3]), facedir, c, dy_add);
  }
  for (std::size_t index : _getIndexRange(points.size())) {
    if (index >= points.size()) continue;
    for (const EllipseLen& one : lens)
      keypointsDisplacement.Add(index,
                                one.WarpObliqueEllipseScale(points[index], face.aspect_ratio).displacement);
  }
}

}  // namespace glimmora::facelift
