/*
 * Lines the parameter file's pairs up with the chin lens points taken from the landmark tables.
 * SetParams expands the pairs into one array entry per lens point, stores the arrays and then
 * calls _InitLens; AddDisplacements later spreads the lens moves over the contour. Table row i
 * (from 0) goes with list entry i + 1, and the table's row count decides how much of each list is
 * read.
 */
#include "facelift/chin_scale.h"

#include <string>

#include "facelift/config_lists.h"
#include "facelift/row_lenses.h"
#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::facelift {
namespace {

constexpr std::string_view kSlotNames[] = {"UNIFORM_CHINCOEF", "CHINPARA", "CHINPARARADIUS", "CHINPOINTS"};
constexpr PairListLayout kLayout{
    .paramKey = "ChinParam",
    .radiusKey = "ChinParamRadius",
    .firstKey = &LandmarkTables::chin_start,
    .pointEntry = "chinpointArray",
    .paramEntry = "chinParaArray",
    .radiusEntry = "chinParamRadiusArray",
    .slots = StrengthFirst(kSlotNames),
    .minRadius = 0.1,
    .paramCountLog = "ChinParam size: ",
    .coefLog = "CHIN SCALE coef set to: ",
    .part = "chin",
};
// Contour landmarks are indices 0 to 32, so a contour list can be indexed directly by landmark.
constexpr std::size_t kContourCount = 33;

// With lastSingle the last row gives one point instead of two: 3 rows make 5 points, otherwise 6.
std::vector<RowPoint> Points(const LandmarkTables& tables, bool lastSingle) {
  return LensPoints(RowsOf(tables.ChinKey()), tables.ChinDir(), RowPairing::Crossed, lastSingle);
}

}  // namespace

ChinScale::ChinScale(runtime::Runtime& runtime) : RowPairModule(runtime, kLayout) {}

PairRows ChinScale::PairRowsOf(const LandmarkTables& tables) const {
  return {tables.ChinKey().size(), Points(tables, true), tables.ChinParamScript(), tables.ChinScaleScript(),
          tables.ChinParamRadiusScript()};
}

// Without tables, or with a list too short for the rows, the arrays are stored empty and _InitLens
// still runs.
void ChinScale::SetParams(const value::Value& config, ShaderParams& shaderParams) {
  maths::vector2array para, radius;
  const LandmarkTables* tables = defined();
  const std::size_t rows = tables ? tables->ChinKey().size() : 0;
  const auto param = ReadPairs(config, Layout().paramKey, rows);
  const auto reach = ReadPairs(config, Layout().radiusKey, rows);
  if (rows > 0 && param && reach) {
    corelib::LogInfo("part 1 iteration time: " + std::to_string(rows - 1));
    for (std::size_t i = 0; i + 1 < rows; ++i) {
      // Both points of a row share its pair, so it is pushed twice to stay in step with the
      // lenses: 3 rows log sizes 2 and 4, and the single last push makes 5.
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
        ListOf(config, Layout().paramKey).tablePointer()->rawget(static_cast<std::int64_t>(rows));
    // ReadPairs succeeded for this row, so it is known to be a table with numbers at 1 and 2.
    corelib::LogInfo("ChinParam thin:  " + std::to_string(para.Size()) + " " +
                     value::ToText(last.tablePointer()->rawget(1)) + " " +
                     value::ToText(last.tablePointer()->rawget(2)));
  } else if (rows > 0) {
    LogShortLists(rows);
  }
  PutArrays(shaderParams, para, radius);
  _InitLens(config);
}

void ChinScale::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  const std::vector<Point> moves = SourceDisplacements(face);
  std::vector<Point> contour(kContourCount, Point(0.0f, 0.0f));
  // moves runs parallel to lens; a source beyond the contour is skipped, and positions without a
  // lens stay zero until the filling below.
  for (std::size_t i = 0; i < lens.size(); ++i)
    if (lens[i].GetSrcIdx() < contour.size()) contour[lens[i].GetSrcIdx()] = moves[i];
  // Contour positions 8 to 26 (counted from 1) fill between the lens points.
  utils::LinearInterpolation(contour, 7, 25);
  keypointsDisplacement.AddAll(contour);
}

// The box is left as it was when the tables or the radius list cannot be read.
void ChinScale::_Bbox(const value::Value& config, const LandmarkList& keypoints, Bbox& bboxData) const {
  const LandmarkTables* tables = defined();
  if (!tables) return;
  const auto reach = ReadPairs(config, Layout().radiusKey, tables->ChinKey().size());
  if (!reach) return;
  // The last row counts with both points here, so the pair is looked up by point.row and not by
  // the point's position.
  for (const RowPoint& point : Points(*tables, false)) {
    if (point.source >= keypoints.size() || point.target >= keypoints.size()) continue;
    GrowByReach(bboxData, keypoints[point.source], keypoints[point.target], (*reach)[point.row].x);
  }
}

}  // namespace glimmora::facelift
