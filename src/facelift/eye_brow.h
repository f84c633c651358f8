#pragma once
// EyeBrow: raises or lowers the brows. Two push lenses per row of the tables' EyebrowKey (A, then B;
// one per brow), each towards its crossed EyebrowDir landmark, with the strength negated (for the
// material and the lenses alike: a positive strength moves the brows away from the eyes). The
// tables' EyebrowWarpMap followers (face landmarks) and AdvEyebrowWarpMap followers (extra points,
// lists of 240 points and more) take shares of the key landmarks' moves.
//
// The landmark side's lenses take the tables' values (EyebrowParamScript, EyebrowParamRadiusScript);
// the material's come from `EyebrowParam` (a pair per row, editor "X", "Y") and `EyebrowParamRadius`
// (element 1 the radius factor, editor "R", at least 0.1 after an edit).
//
// Slots: UNIFORM_EYEBROWCOEF (-strength x rate), EYEBROWPARA, EYEBROWPARARADIUS (the row's pair per
// lens), EYEBROWPOINTS (per lens (point, direction point)).
#include "facelift/row_pair_module.h"

namespace glimmora::facelift {

class EyeBrow : public RowPairModule {
 public:
  explicit EyeBrow(runtime::Runtime& runtime);
  std::string_view Name() const override { return "EyeBrow"; }

 protected:
  PairRows PairRowsOf(const LandmarkTables& tables) const override;
  void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) override;
  float Strength(const Rates& rates) const override { return -EffectiveStrength(coef, RateOf(rates)); }
};

}  // namespace glimmora::facelift
