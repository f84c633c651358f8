#include "facelift/chin_scale.h"

#include <algorithm>
#include <string>

#include "facelift/config_lists.h"
#include "facelift/row_lenses.h"
#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "render/nodes/quad_node.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::facelift {
namespace {

enum SlotPosition : std::size_t { kCoef, kPara, kRadius, kPoints };
constexpr std::size_t kContourCount = 33;
constexpr double kMinRadius = 0.1;

std::vector<RowPoint> Points(const LandmarkTables& tables, bool lastSingle) {
  return LensPoints(RowsOf(tables.ChinKey()), tables.ChinDir(), RowPairing::Crossed, lastSingle);
}

std::string Text(double number) {
  return value::NumberText(number);
}

}  // namespace

std::span<const std::string_view> ChinScale::SlotNames() const {
  static constexpr std::string_view kNames[] = {"UNIFORM_CHINCOEF", "CHINPARA", "CHINPARARADIUS",
                                                "CHINPOINTS"};
  return kNames;
}

void ChinScale::SetParams(const value::Value& config, ShaderParams& shaderParams) {
  maths::vector2array para, radius;
  const LandmarkTables* tables = defined();
  const std::size_t rows = tables ? tables->ChinKey().size() : 0;
  const auto param = ReadPairs(config, "ChinParam", rows);
  const auto reach = ReadPairs(config, "ChinParamRadius", rows);
  if (rows > 0 && param && reach) {
    corelib::LogInfo("part 1 iteration time: " + std::to_string(rows - 1));
    for (std::size_t i = 0; i + 1 < rows; ++i) {
      for (int twice = 0; twice < 2; ++twice) {
        para.PushBack((*param)[i]);
        radius.PushBack((*reach)[i]);
      }
      corelib::LogInfo("chinParaArray size: " + std::to_string(i + 1) + " " + std::to_string(para.Size()));
    }
    para.PushBack((*param)[rows - 1]);
    radius.PushBack((*reach)[rows - 1]);
    // The last row's numbers as the file holds them.
    const value::Value last =
        ListOf(config, "ChinParam").tablePointer()->rawget(static_cast<std::int64_t>(rows));
    corelib::LogInfo("ChinParam thin:  " + std::to_string(para.Size()) + " " +
                     value::ToText(last.tablePointer()->rawget(1)) + " " +
                     value::ToText(last.tablePointer()->rawget(2)));
  } else if (rows > 0) {
    corelib::LogError("ChinScale: the parameter file lacks ChinParam or ChinParamRadius of " +
                      std::to_string(rows) + " pairs; the picture's chin stays");
  }
  shaderParams.Put("chinpointArray", value::Value(maths::vector4array{}));
  shaderParams.Put("chinParaArray", value::Value(para));
  shaderParams.Put("chinParamRadiusArray", value::Value(radius));
  _InitLens(config);
}

void ChinScale::_InitLens(const value::Value&) {
  lens.clear();
  const LandmarkTables* tables = defined();
  if (!tables) return;
  lens = RowLenses(Points(*tables, true), tables->ChinParamScript(), tables->ChinScaleScript(),
                   tables->ChinParamRadiusScript());
}

void ChinScale::_InitQuad(render::QuadNode& quadnode, const ShaderParams& shaderParams) {
  if (Slot(kCoef) == 0) return;
  quadnode.SetParameter(Slot(kPoints), shaderParams.Get("chinpointArray"));
  quadnode.SetParameter(Slot(kPara), shaderParams.Get("chinParaArray"));
  quadnode.SetParameter(Slot(kRadius), shaderParams.Get("chinParamRadiusArray"));
  quadnode.SetParameter(Slot(kCoef), value::Value(maths::vector1{0.0f}));
}

void ChinScale::_DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) {
  if (Slot(kPoints) == 0) return;
  SendStrength(quadnode, face.rates);
  quadnode.SetParameter(Slot(kPoints), value::Value(LensPointArray(face.keypoints)));
}

void ChinScale::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  const std::vector<Point> moves = SourceDisplacements(face);
  std::vector<Point> contour(kContourCount, Point(0.0f, 0.0f));
  for (std::size_t i = 0; i < lens.size(); ++i)
    if (lens[i].GetSrcIdx() < contour.size()) contour[lens[i].GetSrcIdx()] = moves[i];
  // Contour positions 8 to 26 (counted from 1) fill between the lens points.
  utils::LinearInterpolation(contour, 7, 25);
  keypointsDisplacement.AddAll(contour);
}

void ChinScale::_Bbox(const value::Value& config, const LandmarkList& keypoints, Bbox& bboxData) const {
  const LandmarkTables* tables = defined();
  if (!tables) return;
  const auto reach = ReadPairs(config, "ChinParamRadius", tables->ChinKey().size());
  if (!reach) return;
  for (const RowPoint& point : Points(*tables, false)) {
    if (point.source >= keypoints.size() || point.target >= keypoints.size()) continue;
    GrowByReach(bboxData, keypoints[point.source], keypoints[point.target], (*reach)[point.row].x);
  }
}

void ChinScale::UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                                const FaceArgs&) {
  const LandmarkTables* tables = defined();
  const std::int64_t row = tables ? edit.key_index - tables->chin_start() + 1 : 0;
  EditRowPair(config, edit, row, "ChinParam", "ChinParamRadius", kMinRadius);
  ShaderParams record;
  SetParams(config, record);
  if (Slot(kPara) == 0) return;
  quadnode.SetParameter(Slot(kPara), record.Get("chinParaArray"));
  quadnode.SetParameter(Slot(kRadius), record.Get("chinParamRadiusArray"));
}

void ChinScale::UpdateCoeff(render::QuadNode& quadnode, const CoeffEdit& edit, const FaceArgs& face) {
  coef = edit.value == 1.0 ? 1.0 : 0.0;
  corelib::LogInfo("CHIN SCALE coef set to: " + Text(coef));
  SendStrength(quadnode, face.rates);
}

value::Values ChinScale::GetParams(const value::Value& config) const {
  const value::Value param = CloneCounted(config, "ChinParam", "ChinParam size: ");
  return {param, utils::Clone(ListOf(config, "ChinParamRadius"))};
}

}  // namespace glimmora::facelift
