/*
 * Enlarges the eyes in two parallel ways: the material gets the parameter array, corner points and
 * strength, while one EllipseLen per eye displaces the landmarks. SetParams fills the shader
 * parameters and builds the lenses; _DrawQuad then sends the corners and strength for a face, and
 * AddDisplacements sets the lenses up afresh from the same landmarks. The lenses share the
 * configuration's lists, so an edit through UpdateParaValue reaches them at the next set-up.
 */
#include "facelift/eye_scale.h"

#include <algorithm>
#include <string>

#include "facelift/config_lists.h"
#include "facelift/eye_region.h"
#include "facelift/face_direction.h"
#include "platform/corelib/log.h"
#include "render/nodes/quad_node.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::facelift {
namespace {

// Positions in kSlots, which must keep this order.
enum SlotPosition : std::size_t { kParam, kCoef, kCorners };
constexpr WarpSlot kSlots[] = {
    {"EYESCALE_PARAM", "eyescaleParaArray"}, {"UNIFORM_EYECOEF"}, {"EYECORNERPOINTS", "EyeCornerArray"}};

std::optional<std::array<LandmarkId, 4>> Corners(std::span<const LandmarkId> ids) {
  // An eye without four corner ids gets no lens.
  if (ids.size() < 4) return std::nullopt;
  return std::array<LandmarkId, 4>{ids[0], ids[1], ids[2], ids[3]};
}

maths::vector2array ParamArray(const value::Value& config) {
  const auto radius = ReadNumbers(config, "EyescaleRadius", 2);
  const auto param = ReadNumbers(config, "EyescaleParam", 2);
  maths::vector2array array;
  // Either list missing leaves the array empty, which SetParams takes as its sign to log an error.
  if (!radius || !param) return array;
  const auto pair = [](const std::vector<double>& numbers) {
    return maths::vector2(static_cast<float>(numbers[0]), static_cast<float>(numbers[1]));
  };
  // The radius pair {outer, inner} comes first, then {intensity, ellipse factor}; GetParams uses
  // the same order.
  array.PushBack(pair(*radius));
  array.PushBack(pair(*param));
  return array;
}

}  // namespace

EyeScale::EyeScale(runtime::Runtime& runtime) : LensModule(runtime, kSlots) {}

void EyeScale::SetParams(const value::Value& config, ShaderParams& shaderParams) {
  const maths::vector2array array = ParamArray(config);
  if (array.Size() == 0)
    corelib::LogError("EyeScale: the parameter file lacks EyescaleRadius or EyescaleParam of two numbers");
  shaderParams.Put("eyescaleParaArray", value::Value(array));
  // Corners depend on the face, so the array starts empty and _DrawQuad supplies the points.
  shaderParams.Put("EyeCornerArray", value::Value(maths::vector2array{}));
  _InitLens(config);
}

void EyeScale::_InitLens(const value::Value& config) {
  // Clearing first means every early return below leaves no lenses, and AddDisplacements then
  // moves nothing.
  lens.clear();
  // A truthy dovra_version turns off only the landmark lenses; the shader parameters are already
  // set by then.
  if (ListOf(config, "dovra_version").truthy()) return;
  const LandmarkTables* tables = defined();
  const value::TablePtr param = ListOf(config, "EyescaleParam").asTable();
  const value::TablePtr radius = ListOf(config, "EyescaleRadius").asTable();
  if (!tables || !param || !radius) return;
  for (const auto& ids : {tables->LeftEyeCornerIndices(), tables->RightEyeCornerIndices()})
    if (const auto corners = Corners(ids)) lens.emplace_back(*corners, param, radius);
}

void EyeScale::_DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) {
  const LandmarkTables* tables = defined();
  if (Slot(kCorners) == 0 || !tables) return;
  maths::vector2array corners;
  for (const auto& ids : {tables->LeftEyeCornerIndices(), tables->RightEyeCornerIndices()})
    for (LandmarkId id : ids) {
      const auto index = IndexIn(face.keypoints.size(), id);
      // A landmark the list lacks is sent as the zero point, so the later corners keep their
      // positions in the array.
      corners.PushBack(index ? face.keypoints[*index] : Point(0.0f));
    }
  quadnode.SetParameter(Slot(kCorners), value::Value(std::move(corners)));
  SendStrength(quadnode, face.rates);
}

void EyeScale::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  const LandmarkList& p = face.keypoints;
  const Point facedir = FaceDirection(p, face.aspect_ratio);
  const float c = EffectiveStrength(coef, RateOf(face.rates));
  const auto at = [&](LandmarkId id) {
    const auto index = IndexIn(p.size(), id);
    return index ? p[*index] : Point(0.0f);
  };
  for (EllipseLen& one : lens) {
    const auto& ids = one.GetCornerIdx();
    // The lenses are kept between faces, so each one is set up again from this face's corners
    // before any point is warped.
    one.InitEyeParams(at(ids[0]), at(ids[1]), at(ids[2]), at(ids[3]), facedir, c, face.aspect_ratio);
  }
  for (std::size_t id : _getIndexRange(p.size())) {
    if (id >= p.size()) continue;
    // Both lenses measure from the original landmark p[id], not from one already moved, so their
    // contributions do not depend on order.
    for (const EllipseLen& one : lens)
      keypointsDisplacement.Add(id, one.WarpObliqueEllipseScale(p[id], face.aspect_ratio).displacement);
  }
}

void EyeScale::UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                               const FaceArgs&) {
  // The names are case-sensitive: "RR" is the outer radius factor and "rr" the inner one.
  if (edit.attribute == "Inten")
    SetElement(config, "EyescaleParam", 1, edit.value);
  else if (edit.attribute == "YScale")
    SetElement(config, "EyescaleParam", 2, edit.value);
  else if (edit.attribute == "RR")
    SetElement(config, "EyescaleRadius", 1, edit.value);
  else if (edit.attribute == "rr")
    SetElement(config, "EyescaleRadius", 2, edit.value);
  // Runs for an unknown attribute too, which has changed no list.
  ResendEditedSlots(quadnode, config, {{kParam, "eyescaleParaArray"}});
}

value::Values EyeScale::GetParams(const value::Value& config) const {
  const auto radius = ReadNumbers(config, "EyescaleRadius", 2);
  const auto param = ReadNumbers(config, "EyescaleParam", 2);
  if (!radius || !param) return {};
  // The four numbers go into a new table, so changing the returned list does not alter the
  // configuration.
  return {value::Value(value::Table::List({value::Num((*radius)[0]), value::Num((*radius)[1]),
                                           value::Num((*param)[0]), value::Num((*param)[1])}))};
}

std::vector<std::size_t> EyeScale::_getIndexRange(std::size_t num) const {
  return EyeRegionIndices(num);
}

}  // namespace glimmora::facelift
