#pragma once
// OuterCanthus: moves the outer eye corners. Two push lenses per row of the tables' OutercanthusKey
// (one per eye), each towards its OutercanthusDir landmark with the row's `OutercanthusParam` pair
// (x negated, y times -5) and `OutercanthusParamRadius` (element 1). The picture also gets a
// midpoint row (the midpoint of the two key rows per eye, with parameter row R + 1), its points
// spread vertically from each eye's centre landmark by `OutercanthusDistAlphaParam`, and the
// reference points of OutercanthusEyeRef; the landmarks move by the key lenses alone, with the
// AdvOutercanthusWarpMap followers (extra points, lists of 240 and more).
//
// Slots: UNIFORM_OUTERCANTHUS_PTS (2R + 2 (point, direction point)), UNIFORM_OUTERCANTHUS_COEF
// (strength x the module's rate), UNIFORM_OUTERCANTHUS_FALLOFF (1.0, sent at set-up),
// UNIFORM_OUTERCANTHUS_REF (the reference points), OUTERCANTHUS_PARAM and OUTERCANTHUS_PARAMRADIUS
// (each row's pair twice, one per eye, lined up with the points).
#include <span>
#include <string_view>

#include "facelift/warp_module.h"

namespace glimmora::facelift {

class OuterCanthus : public LenModule {
 public:
  using LenModule::LenModule;
  std::string_view Name() const override { return "OuterCanthus"; }

  void SetParams(const value::Value& config, ShaderParams& shaderParams) override;
  void _InitLens(const value::Value& config) override;
  void _InitQuad(render::QuadNode& quadnode, const ShaderParams& shaderParams) override;
  void _DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) override;
  // Keys OuterCanthus_start.. : "X", "Y" set OutercanthusParam[n], "R" OutercanthusParamRadius[n][1]
  // (n = 3 the midpoint row), "DistAlpha" OutercanthusDistAlphaParam.
  void UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                       const FaceArgs& face) override;
  // Deep copies of OutercanthusParam and OutercanthusParamRadius, and OutercanthusDistAlphaParam.
  value::Values GetParams(const value::Value& config) const override;

 protected:
  std::span<const std::string_view> SlotNames() const override;
  void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) override;
  std::size_t StrengthSlot() const override { return 1; }
};

}  // namespace glimmora::facelift
