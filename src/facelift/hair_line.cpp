/*
 * Pushes the forehead points along their lenses and hands the same points and strength to the
 * shader. The tables number forehead points as in a 129-point list, so each method first asks
 * ShiftOf for the offset to the list at hand and gives up, or sends zeros, when there is none.
 * Drawing and landmark moves share the lenses, while the box reads its reach from the
 * configuration it is given.
 */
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

// The order counts: StrengthFirst assigns the slots by position.
constexpr std::string_view kSlotNames[] = {"UNIFORM_HAIRLINECOEF", "HAIRLINEPARA", "HAIRLINEPARARADIUS",
                                           "HAIRLINEPOINTS"};
constexpr PairListLayout kLayout{
    .paramKey = "ForeHeadParam",
    .radiusKey = "ForeHeadRadius",
    .firstKey = &LandmarkTables::HairLine_start,
    .pointEntry = "hairlinePointArray",
    .paramEntry = "hairlineParamArray",
    .radiusEntry = "hairlineParamRadiusArray",
    .slots = StrengthFirst(kSlotNames),
    .part = "hairline",
};
constexpr std::size_t kShift263 = 134;  // the forehead points of a 263-point list lie 134 further on
constexpr std::size_t kForeheadStart = kLandmarkCount;

// The offset of the forehead points beyond their 129-point positions, or nothing without them.
std::optional<std::size_t> ShiftOf(std::size_t length) {
  // No value and an offset of 0 differ: a 129-point list has its forehead points at offset 0, so
  // callers must test the optional and not the number.
  if (!HasForeheadPoints(length)) return std::nullopt;
  return length >= 240 ? kShift263 : 0;
}

std::vector<RowPoint> Points(const LandmarkTables& tables, bool lastSingle) {
  return LensPoints(RowsOf(tables.HairlineIndices()), tables.HairlineDir(), RowPairing::Straight, lastSingle);
}

}  // namespace

HairLine::HairLine(runtime::Runtime& runtime) : RowPairModule(runtime, kLayout) {}

PairRows HairLine::PairRowsOf(const LandmarkTables& tables) const {
  return {tables.HairlineIndices().size(), Points(tables, true), tables.ForeheadParamScript(),
          tables.ForeheadScaleScript(), tables.ForeheadParamRadiusScript()};
}

void HairLine::_DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) {
  if (Slot(Layout().slots.point) == 0) return;
  const auto shift = ShiftOf(face.keypoints.size());
  maths::vector4array points;
  for (const Len& one : lens) {
    const std::size_t source = one.GetSrcIdx() + shift.value_or(0);
    // A lens whose landmarks are not in the list still gets a zero entry, so entry i of the array
    // stays with lens i.
    if (shift && source < face.keypoints.size() && one.GetDstIdx() < face.keypoints.size())
      points.PushBack(utils::_ArrayToVec4(face.keypoints[source], face.keypoints[one.GetDstIdx()]));
    else
      points.PushBack(maths::vector4(0.0f));
  }
  quadnode.SetParameter(Slot(Layout().slots.point), value::Value(std::move(points)));
  const float strength = shift ? EffectiveStrength(coef, RateOf(face.rates)) : 0.0f;
  quadnode.SetParameter(Slot(Layout().slots.coef), value::Value(maths::vector1{strength}));
}

void HairLine::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  const LandmarkList& p = face.keypoints;
  const auto shift = ShiftOf(p.size());
  if (!shift) return;
  const Point facedir = FaceDirection(p, face.aspect_ratio);
  const float c = EffectiveStrength(coef, RateOf(face.rates));
  // One move per forehead point, counted from 0; those no lens or gap filling reaches stay zero.
  std::vector<Point> buffer(kForeheadCount, Point(0.0f, 0.0f));
  for (Len& one : lens) {
    const std::size_t source = one.GetSrcIdx() + *shift;
    // The first test also protects the unsigned subtraction below, which would wrap for a source
    // before the forehead.
    if (one.GetSrcIdx() < kForeheadStart || source >= p.size() || one.GetDstIdx() >= p.size()) continue;
    // The lens is set up anew from this frame's points, direction and strength before it is asked
    // for the move.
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
  const auto reach = ReadPairs(config, Layout().radiusKey, tables->HairlineIndices().size());
  if (!reach) return;
  for (const RowPoint& point : Points(*tables, false)) {
    const std::size_t source = point.source + *shift;
    if (point.source < kForeheadStart || source >= keypoints.size() || point.target >= keypoints.size())
      continue;
    // Both points of a row grow the box by the same reach, the x of that row's radius pair.
    GrowByReach(bboxData, keypoints[source], keypoints[point.target], (*reach)[point.row].x);
  }
}

std::vector<std::size_t> HairLine::_getIndexRange(std::size_t num) const {
  const auto shift = ShiftOf(num);
  std::vector<std::size_t> ids;
  if (!shift) return ids;
  // f counts from 0: in a 263-point list, f = 2 gives 106 + 134 + 2 = 242.
  for (std::size_t f = 2; f <= 20; ++f) ids.push_back(kForeheadStart + *shift + f);
  return ids;
}

}  // namespace glimmora::facelift
