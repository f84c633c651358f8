#pragma once
// NoseLength: lengthens or shortens the nose. One push lens per landmark of the tables'
// NoselengthKey entries (a pair gives two, a single id one; nine in all), every one towards the
// common NoselengthDir landmark; the tables' NoseLengthWarpMap followers take shares. Its strength
// is used alone: a turned head does not fade it, on the picture or on the landmarks.
//
// The landmark side's lenses take the tables' values (NoseLengthParamScript,
// NoseLengthParamRadiusScript); the material's come from `NoselengthParam` (a pair per entry, editor
// "X", "Y") and `NoselengthParamRadius` (element 1 the radius factor, editor "R").
//
// Slots: UNIFORM_NOSELENGTH_PTS (per lens (point, direction point)), UNIFORM_NOSELENGTH_COEF (the
// strength), NOSELENGTH_PARAM and NOSELENGTH_PARAMRADIUS (the entry's pair per lens). Its empty
// point array is kept in the record as `noselengthpointArray`: the nose-slimming module's
// `nosepointArray` is the same record's.
#include "facelift/row_pair_module.h"

namespace glimmora::facelift {

class NoseLength : public RowPairModule {
 public:
  explicit NoseLength(runtime::Runtime& runtime);
  std::string_view Name() const override { return "NoseLength"; }
  RateForm RateFormOf() const override { return RateForm::None; }

 protected:
  PairRows PairRowsOf(const LandmarkTables& tables) const override;
  void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) override;
};

}  // namespace glimmora::facelift
