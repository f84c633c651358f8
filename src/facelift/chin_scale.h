#pragma once
// ChinScale: reshapes the chin and the lower contour. One push lens per contour point of the tables'
// ChinKey rows (two per row, one for the last row, the chin point), each towards or away from its
// crossed ChinDir landmark; the contour between lens points follows by gap filling (indices 7 to
// 25). Only contour landmarks move.
//
// The landmark side's lenses take their values from the tables (ChinParamScript times
// ChinScaleScript, ChinParamRadiusScript); the material's from the parameter file: `ChinParam` (a
// pair {x, y} per row, editor "X" and "Y") and `ChinParamRadius` (a pair per row, element 1 the
// radius factor, editor "R", never below 0.1 after an edit, also the box's reach).
//
// Slots: UNIFORM_CHINCOEF (strength x rate), CHINPARA and CHINPARARADIUS (the row's pair per lens
// point), CHINPOINTS (per lens (point, direction point)).
#include "facelift/row_pair_module.h"

namespace glimmora::facelift {

class ChinScale : public RowPairModule {
 public:
  explicit ChinScale(runtime::Runtime& runtime);
  std::string_view Name() const override { return "ChinScale"; }

  // Logs the arrays as it builds them.
  void SetParams(const value::Value& config, ShaderParams& shaderParams) override;
  // Grows the box by both points of every row, whatever the strength.
  void _Bbox(const value::Value& config, const LandmarkList& keypoints, Bbox& bboxData) const override;

 protected:
  PairRows PairRowsOf(const LandmarkTables& tables) const override;
  void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) override;
};

}  // namespace glimmora::facelift
