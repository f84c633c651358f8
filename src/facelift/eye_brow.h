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
#include <span>
#include <string_view>

#include "facelift/warp_module.h"

namespace glimmora::facelift {

class EyeBrow : public LenModule {
 public:
  using LenModule::LenModule;
  std::string_view Name() const override { return "EyeBrow"; }

  void SetParams(const value::Value& config, ShaderParams& shaderParams) override;
  // From the tables alone.
  void _InitLens(const value::Value& config) override;
  void _InitQuad(render::QuadNode& quadnode, const ShaderParams& shaderParams) override;
  void _DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) override;
  // Keys Eyebrow_start.. : "X", "Y" set EyebrowParam[n], "R" EyebrowParamRadius[n][1] (at least 0.1).
  void UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                       const FaceArgs& face) override;
  // Logs the new strength.
  void UpdateCoeff(render::QuadNode& quadnode, const CoeffEdit& edit, const FaceArgs& face) override;
  // Deep copies of EyebrowParam and EyebrowParamRadius.
  value::Values GetParams(const value::Value& config) const override;

 protected:
  std::span<const std::string_view> SlotNames() const override;
  void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) override;
  float Strength(const Rates& rates) const override { return -EffectiveStrength(coef, RateOf(rates)); }
};

}  // namespace glimmora::facelift
