#include "facelift/hair_line.h"

#include <string>

#include "facelift/config_lists.h"
#include "facelift/face_direction.h"
#include "facelift/row_lenses.h"
#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "render/nodes/quad_node.h"

namespace glimmora::facelift {
namespace {

enum SlotPosition : std::size_t { kCoef, kPara, kRadius, kPoints };
constexpr std::size_t kShift263 = 134;  // the forehead points of a 263-point list lie 134 further on
constexpr std::size_t kForeheadStart = kLandmarkCount;

// The offset of the forehead points beyond their 129-point positions, or nothing without them.
std::optional<std::size_t> ShiftOf(std::size_t length) {
  if (!HasForeheadPoints(length)) return std::nullopt;
  return length >= 240 ? kShift263 : 0;
}

std::vector<RowPoint> Points(const LandmarkTables& tables, bool lastSingle) {
  return LensPoints(RowsOf(tables.HairlineIndices()), tables.HairlineDir(), RowPairing::Straight, lastSingle);
}

}  // namespace

std::span<const std::string_view> HairLine::SlotNames() const {
  static constexpr std::string_view kNames[] = {"UNIFORM_HAIRLINECOEF", "HAIRLINEPARA", "HAIRLINEPARARADIUS",
                                                "HAIRLINEPOINTS"};
  return kNames;
}

void HairLine::SetParams(const value::Value& config, ShaderParams& shaderParams) {
  maths::vector2array para, radius;
  if (const LandmarkTables* tables = defined()) {
    const std::size_t rows = tables->HairlineIndices().size();
    const auto param = ReadPairs(config, "ForeHeadParam", rows);
    const auto reach = ReadPairs(config, "ForeHeadRadius", rows);
    if (param && reach) {
      const std::vector<RowPoint> points = Points(*tables, true);
      para = PerPoint(points, *param);
      radius = PerPoint(points, *reach);
    } else if (rows > 0) {
      corelib::LogError("HairLine: the parameter file lacks ForeHeadParam or ForeHeadRadius of " +
                        std::to_string(rows) + " pairs; the picture's hairline stays");
    }
  }
  shaderParams.Put("hairlinePointArray", value::Value(maths::vector4array{}));
  shaderParams.Put("hairlineParamArray", value::Value(para));
  shaderParams.Put("hairlineParamRadiusArray", value::Value(radius));
  _InitLens(config);
}

void HairLine::_InitLens(const value::Value&) {
  lens.clear();
  const LandmarkTables* tables = defined();
  if (!tables) return;
  lens = RowLenses(Points(*tables, true), tables->ForeheadParamScript(), tables->ForeheadScaleScript(),
                   tables->ForeheadParamRadiusScript());
}

void HairLine::_InitQuad(render::QuadNode& quadnode, const ShaderParams& shaderParams) {
  if (Slot(kCoef) == 0) return;
  quadnode.SetParameter(Slot(kCoef), value::Value(maths::vector1{0.0f}));
  quadnode.SetParameter(Slot(kPara), shaderParams.Get("hairlineParamArray"));
  quadnode.SetParameter(Slot(kRadius), shaderParams.Get("hairlineParamRadiusArray"));
  quadnode.SetParameter(Slot(kPoints), shaderParams.Get("hairlinePointArray"));
}

void HairLine::_DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) {
  if (Slot(kPoints) == 0) return;
  const auto shift = ShiftOf(face.keypoints.size());
  maths::vector4array points;
  for (const Len& one : lens) {
    const std::size_t source = one.GetSrcIdx() + shift.value_or(0);
    if (shift && source < face.keypoints.size() && one.GetDstIdx() < face.keypoints.size())
      points.PushBack(utils::_ArrayToVec4(face.keypoints[source], face.keypoints[one.GetDstIdx()]));
    else
      points.PushBack(maths::vector4(0.0f));
  }
  quadnode.SetParameter(Slot(kPoints), value::Value(std::move(points)));
  const float strength = shift ? EffectiveStrength(coef, RateOf(face.rates)) : 0.0f;
  quadnode.SetParameter(Slot(kCoef), value::Value(maths::vector1{strength}));
}

void HairLine::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  const LandmarkList& p = face.keypoints;
  const auto shift = ShiftOf(p.size());
  if (!shift) return;
  const Point facedir = FaceDirection(p, face.aspect_ratio);
  const float c = EffectiveStrength(coef, RateOf(face.rates));
  std::vector<Point> buffer(kForeheadCount, Point(0.0f, 0.0f));
  for (Len& one : lens) {
    const std::size_t source = one.GetSrcIdx() + *shift;
    if (one.GetSrcIdx() < kForeheadStart || source >= p.size() || one.GetDstIdx() >= p.size()) continue;
    one.InitParams(p[source], p[one.GetDstIdx()], facedir, c, face.aspect_ratio);
    const std::size_t entry = one.GetSrcIdx() - kForeheadStart;
    if (entry < buffer.size()) buffer[entry] = one.TransformWarp(p[source], face.aspect_ratio).displacement;
  }
  // Forehead points 4 to 20 (counted from 1) fill between the lens points.
  utils::LinearInterpolation(buffer, 3, 19);
  for (std::size_t i = 0; i < buffer.size(); ++i)
    keypointsDisplacement.Add(kForeheadStart + *shift + i, buffer[i]);
}

void HairLine::_Bbox(const value::Value& config, const LandmarkList& keypoints, Bbox& bboxData) const {
  const LandmarkTables* tables = defined();
  const auto shift = ShiftOf(keypoints.size());
  if (!tables || !shift) return;
  const auto reach = ReadPairs(config, "ForeHeadRadius", tables->HairlineIndices().size());
  if (!reach) return;
  for (const RowPoint& point : Points(*tables, false)) {
    const std::size_t source = point.source + *shift;
    if (point.source < kForeheadStart || source >= keypoints.size() || point.target >= keypoints.size())
      continue;
    GrowByReach(bboxData, keypoints[source], keypoints[point.target], (*reach)[point.row].x);
  }
}

void HairLine::UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                               const FaceArgs&) {
  const LandmarkTables* tables = defined();
  const std::int64_t row = tables ? edit.key_index - tables->HairLine_start() + 1 : 0;
  EditRowPair(config, edit, row, "ForeHeadParam", "ForeHeadRadius");
  ShaderParams record;
  SetParams(config, record);
  if (Slot(kPara) == 0) return;
  quadnode.SetParameter(Slot(kPara), record.Get("hairlineParamArray"));
  quadnode.SetParameter(Slot(kRadius), record.Get("hairlineParamRadiusArray"));
}

value::Values HairLine::GetParams(const value::Value& config) const {
  return {utils::Clone(ListOf(config, "ForeHeadParam")), utils::Clone(ListOf(config, "ForeHeadRadius"))};
}

std::vector<std::size_t> HairLine::_getIndexRange(std::size_t num) const {
  const auto shift = ShiftOf(num);
  std::vector<std::size_t> ids;
  if (!shift) return ids;
  for (std::size_t f = 2; f <= 20; ++f) ids.push_back(kForeheadStart + *shift + f);
  return ids;
}

}  // namespace glimmora::facelift
