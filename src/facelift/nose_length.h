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
#include <span>
#include <string_view>

#include "facelift/warp_module.h"

namespace glimmora::facelift {

class NoseLength : public LenModule {
 public:
  using LenModule::LenModule;
  std::string_view Name() const override { return "NoseLength"; }
  RateForm RateFormOf() const override { return RateForm::None; }

  void SetParams(const value::Value& config, ShaderParams& shaderParams) override;
  // From the tables alone.
  void _InitLens(const value::Value& config) override;
  void _InitQuad(render::QuadNode& quadnode, const ShaderParams& shaderParams) override;
  void _DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) override;
  // Keys Noselength_start.. : "X", "Y" set NoselengthParam[j], "R" NoselengthParamRadius[j][1].
  void UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                       const FaceArgs& face) override;
  // Logs the new strength.
  void UpdateCoeff(render::QuadNode& quadnode, const CoeffEdit& edit, const FaceArgs& face) override;
  // Deep copies of NoselengthParam and NoselengthParamRadius (logs the first's size).
  value::Values GetParams(const value::Value& config) const override;

 protected:
  std::span<const std::string_view> SlotNames() const override;
  void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) override;
  std::size_t StrengthSlot() const override { return 1; }
};

}  // namespace glimmora::facelift
