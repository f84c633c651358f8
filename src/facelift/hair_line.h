#pragma once
// HairLine: moves the hairline. One push lens per forehead point of the tables' HairlineIndices rows
// (two per row, one for the last row, the centre), each towards or away from its HairlineDir
// landmark; the forehead points between lens points follow by gap filling. It acts only on lists
// that carry the forehead points (129 and 263 points); on others it sends strength 0 and zero
// points, leaves the box and moves nothing.
//
// The landmark side's lenses take their values from the tables (ForeheadParamScript times
// ForeheadScaleScript, ForeheadParamRadiusScript); the material's from the parameter file:
// `ForeHeadParam` (a pair {x, y} per row, editor "X" and "Y") and `ForeHeadRadius` (a pair per row,
// element 1 the radius factor, editor "R", also the box's reach).
//
// Slots: UNIFORM_HAIRLINECOEF (strength x rate), HAIRLINEPARA and HAIRLINEPARARADIUS (the row's
// pair per lens point), HAIRLINEPOINTS (per lens (point, direction point)).
#include "facelift/row_pair_module.h"

namespace glimmora::facelift {

class HairLine : public RowPairModule {
 public:
  explicit HairLine(runtime::Runtime& runtime);
  std::string_view Name() const override { return "HairLine"; }

  // Sends zero points and strength 0 to a list without forehead points.
  void _DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) override;
  void _Bbox(const value::Value& config, const LandmarkList& keypoints, Bbox& bboxData) const override;
  // The indices of forehead points 2 to 20 (242..260 of a 263-point list, 108..126 of a 129-point
  // one); none in a list without forehead points.
  std::vector<std::size_t> _getIndexRange(std::size_t num) const override;

 protected:
  PairRows PairRowsOf(const LandmarkTables& tables) const override;
  void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) override;
};

}  // namespace glimmora::facelift
